// Encodes the program's text constants into their stored form.
//
//   scramble [--check] TABLE HEADER   writes HEADER from TABLE, or checks it
//
// TABLE lines: name <tab> encoded length <tab> longest text allowed <tab> text.
// The text may use \n, \r, \t and \\. Blank lines and lines starting with # are skipped.

#include "common/scrambled_text.h"
#include "generated_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Row {
    std::string name;
    unsigned encodedLength = 0;
    unsigned maxDecoded = 0;
    std::string text;
};

std::string unescape(const std::string& raw) {
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            out += raw[i];
            continue;
        }
        char next = raw[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
    }
    return out;
}

std::string encode(const std::string& text, unsigned encodedLength) {
    std::string bytes = text;
    bytes.resize(encodedLength / 5 * 4, '\0');
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 4) {
        uint32_t value = 0;
        for (int b = 3; b >= 0; --b) value = value << 8 | uint8_t(bytes[i + b]);
        char digits[5];
        for (int d = 4; d >= 0; --d) {
            digits[d] = char(value % 85 + 42);
            value /= 85;
        }
        out.append(digits, 5);
    }
    return out;
}

std::string cLiteral(const std::string& characters) {
    std::string out = "\"";
    for (char c : characters) {
        if (c == '\\' || c == '?') out += '\\';
        out += c;
    }
    return out + "\"";
}

bool parseTable(const char* path, std::vector<Row>& rows) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "cannot read " << path << "\n";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Row row;
        std::string encodedLength, maxDecoded, text;
        if (!std::getline(fields, row.name, '\t') || !std::getline(fields, encodedLength, '\t') ||
            !std::getline(fields, maxDecoded, '\t') || !std::getline(fields, text)) {
            std::cerr << path << ":" << number << ": expected four tab-separated fields\n";
            return false;
        }
        row.encodedLength = unsigned(std::stoul(encodedLength));
        row.maxDecoded = unsigned(std::stoul(maxDecoded));
        row.text = unescape(text);
        unsigned room = row.encodedLength / 5 * 4;
        if (row.encodedLength % 5 != 0 || row.text.size() > room || row.text.size() > row.maxDecoded) {
            std::cerr << path << ":" << number << ": \"" << row.name << "\" does not fit its length\n";
            return false;
        }
        std::string encoded = encode(row.text, row.encodedLength);
        ByteString decoded = decodeScrambled(ByteString(encoded.c_str()));
        if (decoded.length() != room || std::memcmp(decoded.text(), row.text.data(), row.text.size()) != 0) {
            std::cerr << path << ":" << number << ": round trip failed\n";
            return false;
        }
        rows.push_back(row);
    }
    return true;
}

std::string header(const std::vector<Row>& rows) {
    std::ostringstream out;
    out << "#pragma once\n"
           "// Written by tools/scramble from resources/scrambled-texts.txt; edit that file instead.\n\n"
           "namespace scrambled {\n\n";
    for (const Row& row : rows)
        out << "inline constexpr char " << row.name << "[] = " << cLiteral(encode(row.text, row.encodedLength))
            << ";\n";
    out << "\nstruct Constant {\n    const char* name;\n    const char* encoded;\n"
           "    unsigned maxDecoded;\n};\n\n"
           "// Every constant with the longest text its role allows.\n"
           "inline constexpr Constant allConstants[] = {\n";
    for (const Row& row : rows) out << "    {\"" << row.name << "\", " << row.name << ", " << row.maxDecoded << "},\n";
    out << "};\n\n}  // namespace scrambled\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    char** arguments = nullptr;
    if (!parseGeneratorArguments(argc, argv, 2, check, arguments)) {
        std::cerr << "usage: scramble [--check] TABLE HEADER\n";
        return 2;
    }
    std::vector<Row> rows;
    if (!parseTable(arguments[0], rows)) return 1;
    return writeOrCheck(header(rows), arguments[1], check,
                        std::string("scramble ") + arguments[0] + " " + arguments[1]);
}
