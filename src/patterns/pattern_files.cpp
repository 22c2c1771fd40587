#include "patterns/pattern_files.h"

#include <algorithm>

#include "common/text_scan.h"

bool isPatternFileName(const char* name) { return patternFormatForName(name) != PatternFormat::unknown; }

void sortPatternFileNames(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const auto lowerLess = [](char x, char y) { return lowerCase(x) < lowerCase(y); };
        if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), lowerLess)) return true;
        if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), lowerLess)) return false;
        return a < b;
    });
}
