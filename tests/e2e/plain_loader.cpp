// Loads each library named on the command line the plain way, by file name, so
// that the planted-library test can show it would notice such a load.

#include <windows.h>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        HMODULE library = LoadLibraryA(argv[i]);
        if (library != nullptr) FreeLibrary(library);
    }
    return 0;
}
