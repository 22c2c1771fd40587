#pragma once
// ByteString: the program's own text type. A length in bytes and a heap buffer
// of length + 1 bytes ending in NUL, or no buffer at all when the string is empty.
// It may hold zero bytes inside (appendChar stores them), so the length, not the
// terminator, says where it ends.

#include <cstdint>

class ByteString {
public:
    ByteString() = default;
    explicit ByteString(const char* text);
    ByteString(const ByteString& other);
    ByteString& operator=(const ByteString& other);
    ~ByteString();

    void assign(const ByteString& source);
    void appendChar(char c);
    void appendText(const char* text);
    void appendBytes(const char* bytes, uint32_t count);
    void erase(uint32_t position, uint32_t count);
    void clear() { erase(0, 0x7FFFFFFF); }
    int32_t findLast(const ByteString& pattern, uint32_t limit) const;
    // Returns false and leaves the string unchanged when memory runs out.
    bool resize(uint32_t newLength);

    uint32_t length() const { return length_; }
    bool empty() const { return length_ == 0; }
    // The NUL-terminated text, or null for an empty string.
    const char* text() const { return buffer_; }
    char* data() { return buffer_; }

private:
    void release();

    uint32_t length_ = 0;
    char* buffer_ = nullptr;
};
