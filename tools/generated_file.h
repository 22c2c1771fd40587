#pragma once
// Generated files are committed. Each generator either writes its file or, with
// --check, fails when the committed file is not what it would write.

#include <string>

// Writes content to path, or compares them when check is set. Returns the exit code.
int writeOrCheck(const std::string& content, const char* path, bool check, const std::string& regenerateCommand);

// Splits "[--check] ARG..." into the check flag and the remaining arguments;
// false when the count of remaining arguments is not expected.
bool parseGeneratorArguments(int argc, char** argv, int expected, bool& check, char**& arguments);
