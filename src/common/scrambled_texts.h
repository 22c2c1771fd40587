#pragma once
// Written by tools/scramble from resources/scrambled-texts.txt; edit that file instead.

namespace scrambled {

inline constexpr char versionFormat[] = "Jqkwj";
inline constexpr char verifyLibraryName[] = "O2}l8JB2^=LrNuC";
inline constexpr char verifyEntryName[] = "KudllIxRbkMRvL+J]qTe*4gCV";
inline constexpr char changeLibraryName[] = "8xtxS*5ZRg";
inline constexpr char changeEntryName[] = "\?b1LDK>_6tO1.v_Nl\?8L**,Dz";
inline constexpr char changeArgumentText[] = "Dl>}f*1Ky\\";

struct Constant {
    const char* name;
    const char* encoded;
    unsigned maxDecoded;
};

// Every constant with the longest text its role allows.
inline constexpr Constant allConstants[] = {
    {"versionFormat", versionFormat, 4},
    {"verifyLibraryName", verifyLibraryName, 12},
    {"verifyEntryName", verifyEntryName, 20},
    {"changeLibraryName", changeLibraryName, 8},
    {"changeEntryName", changeEntryName, 20},
    {"changeArgumentText", changeArgumentText, 8},
};

}  // namespace scrambled
