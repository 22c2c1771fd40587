# Windows looks for a library named in a program's import table beside the program
# first, unless it is one of the Known DLLs. So the saver names the other libraries
# it calls nowhere there. For each, a list gives the entry points it calls, and this
# makes a table of them under the names that an import library would give them
# (__imp_NAME, and NAME itself for callers that take an entry point's address).
# src/common/startup_libraries_win32.cpp fills the tables from the system folder
# before any other code of the program runs.
#
# A list is a .def file: "LIBRARY NAME.dll", "EXPORTS", then one entry point a
# line, written name@N for a 32-bit stdcall function whose arguments take N bytes.
# Lists of entry points that an older Windows lacks go to vivarell_optional_entries
# instead: their slots may stay empty.

# Reads a list: its library name and its entries as written.
function(vivarell_read_entry_list list_file out_library out_entries)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
    file(STRINGS ${list_file} lines)
    set(library)
    set(entries)
    foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        if(line MATCHES "^LIBRARY[ \t]+([^ \t]+)")
            set(library ${CMAKE_MATCH_1})
        elseif(NOT line STREQUAL "" AND NOT line MATCHES "^;" AND NOT line STREQUAL "EXPORTS")
            list(APPEND entries ${line})
        endif()
    endforeach()
    if(NOT library OR NOT entries)
        message(FATAL_ERROR "${list_file} names no library or no entry point")
    endif()
    set(${out_library} ${library} PARENT_SCOPE)
    set(${out_entries} ${entries} PARENT_SCOPE)
endfunction()

# Adds the tables of the lists given to TARGET. SYSTEM_FOLDER lists are loaded
# from the system folder; MANIFEST lists name a library that the manifest binds
# to a side-by-side assembly, which is loaded by name so that the binding holds.
function(vivarell_startup_libraries target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SYSTEM_FOLDER;MANIFEST")
    set(slots)
    set(jumps)
    set(tables)
    set(libraries)
    set(slot_number 0)
    set(library_number 0)
    foreach(list_file IN LISTS arg_SYSTEM_FOLDER arg_MANIFEST)
        vivarell_read_entry_list(${list_file} library entries)
        set(table "library${library_number}Entries")
        string(APPEND tables "const StartupEntry ${table}[] = {\n")
        foreach(entry IN LISTS entries)
            string(REGEX REPLACE "@[0-9]+$" "" name ${entry})
            if(CMAKE_SIZEOF_VOID_P EQUAL 8)
                set(symbol ${name})
                set(jump "jmp *__imp_${symbol}(%rip)")
            else()
                set(symbol _${entry})
                set(jump "jmp *__imp_${symbol}")
            endif()
            string(APPEND slots "FARPROC startupSlot${slot_number} asm(\"__imp_${symbol}\") = nullptr;\n")
            string(APPEND jumps "__attribute__((naked)) void startupJump${slot_number}() asm(\"${symbol}\");\n")
            string(APPEND jumps "void startupJump${slot_number}() { asm(\"${jump}\"); }\n")
            string(APPEND tables "    {\"${name}\", &startupSlot${slot_number}},\n")
            math(EXPR slot_number "${slot_number} + 1")
        endforeach()
        string(APPEND tables "    {nullptr, nullptr}};\n")
        set(by_manifest false)
        if(list_file IN_LIST arg_MANIFEST)
            set(by_manifest true)
        endif()
        string(APPEND libraries "    {\"${library}\", ${by_manifest}, ${table}},\n")
        math(EXPR library_number "${library_number} + 1")
    endforeach()

    set(source ${CMAKE_CURRENT_BINARY_DIR}/startup_library_tables.cpp)
    file(GENERATE OUTPUT ${source} CONTENT "\
// Made by cmake/startup_libraries.cmake from the entry-point lists.

#include \"common/startup_libraries.h\"

${slots}
${jumps}

namespace {

${tables}
}  // namespace

const StartupLibrary startupLibraries[] = {
${libraries}    {nullptr, false, nullptr}};
")
    target_sources(${target} PRIVATE ${source})
endfunction()

# Adds to TARGET the table of the entry points that an older Windows may lack, for
# one folder: INSTANCE is the folder's table of optional calls, declared in HEADER
# (a path below src/) with one member for each entry of the LISTS, named after it.
# Each member is filled from its library, or left null. The table fills itself
# while the program starts, after the saver binds its own libraries
# (common/startup_binding_win32.cpp runs first and restricts the search for every
# later library to the system folder).
function(vivarell_optional_entries target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "INSTANCE;HEADER" "LISTS")
    set(tables)
    set(libraries)
    set(library_number 0)
    foreach(list_file IN LISTS arg_LISTS)
        vivarell_read_entry_list(${list_file} library entries)
        set(table "optional${library_number}Entries")
        string(APPEND tables "const StartupEntry ${table}[] = {\n")
        foreach(entry IN LISTS entries)
            string(REGEX REPLACE "@[0-9]+$" "" name ${entry})
            string(APPEND tables
                "    {\"${name}\", reinterpret_cast<FARPROC*>(&${arg_INSTANCE}.${name})},\n")
        endforeach()
        string(APPEND tables "    {nullptr, nullptr}};\n")
        string(APPEND libraries "    {\"${library}\", false, ${table}},\n")
        math(EXPR library_number "${library_number} + 1")
    endforeach()

    set(source ${CMAKE_CURRENT_BINARY_DIR}/${arg_INSTANCE}_tables.cpp)
    file(GENERATE OUTPUT ${source} CONTENT "\
// Made by cmake/startup_libraries.cmake from the lists of optional entry points.

#include \"common/startup_libraries.h\"
#include \"${arg_HEADER}\"

decltype(${arg_INSTANCE}) ${arg_INSTANCE} = {};

namespace {

${tables}
const StartupLibrary optionalLibraries[] = {
${libraries}    {nullptr, false, nullptr}};

// Filled once for the process: every program that calls through the table, the
// saver and the tests, links this file with it.
const bool optionalEntriesBound = (bindOptionalEntries(optionalLibraries), true);

}  // namespace
")
    target_sources(${target} PRIVATE ${source})
endfunction()
