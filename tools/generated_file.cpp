#include "generated_file.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

int writeOrCheck(const std::string& content, const char* path, bool check, const std::string& regenerateCommand) {
    if (check) {
        std::ifstream in(path, std::ios::binary);
        std::string present((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (present == content) return 0;
        std::cerr << path << " is out of date; regenerate it with: " << regenerateCommand << "\n";
        return 1;
    }
    std::ofstream out(path, std::ios::binary);
    out << content;
    if (out) return 0;
    std::cerr << "cannot write " << path << "\n";
    return 1;
}

bool parseGeneratorArguments(int argc, char** argv, int expected, bool& check, char**& arguments) {
    check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    arguments = argv + (check ? 2 : 1);
    return argc - (check ? 2 : 1) == expected;
}
