#include "common/scrambled_text.h"

ByteString decodeScrambled(const ByteString& encoded) {
    ByteString result;
    const char* characters = encoded.text();
    for (uint32_t group = 0; group + 5 <= encoded.length(); group += 5) {
        uint32_t value = 0;
        for (uint32_t i = 0; i < 5; ++i) value = value * 85u + uint32_t(int32_t(int8_t(characters[group + i])) - 42);
        char bytes[4] = {char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF), char(value >> 24)};
        result.appendBytes(bytes, 4);
    }
    return result;
}

const char* ScrambledText::text() {
    if (decoded.empty()) decoded = decodeScrambled(encoded);
    return decoded.text();
}
