#pragma once
// ScrambledText: a text constant kept in the program in an encoding of its own and
// decoded only where it is used. Build one from the stored characters, read text(),
// and let it go out of scope, so the decoded text is never kept around.
//
// Each group of 5 stored characters is a base-85 number (digit = character - 42)
// that gives 4 bytes, least significant first. tools/scramble writes the constants.

#include "common/byte_string.h"

class ScrambledText {
public:
    explicit ScrambledText(const char* encodedCharacters) : encoded(encodedCharacters) {}

    // The decoded text, NUL-terminated (null when it decodes to nothing).
    const char* text();

    ByteString decoded;
    ByteString encoded;
};

// The decoding itself, for the encoder's round trip and the tests.
ByteString decodeScrambled(const ByteString& encoded);
