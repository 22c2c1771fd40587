#pragma once
// Files that tests write for the code under test to find.

#include <string>

// The text as the file's whole content; a file that cannot be made fails the test.
void writeTextFile(const std::string& path, const std::string& text);
