#include "common/byte_string.h"

#include <cstdlib>
#include <cstring>

ByteString::ByteString(const char* text) { appendText(text); }

ByteString::ByteString(const ByteString& other) { assign(other); }

ByteString& ByteString::operator=(const ByteString& other) {
    assign(other);
    return *this;
}

ByteString::~ByteString() { release(); }

void ByteString::release() {
    std::free(buffer_);
    buffer_ = nullptr;
    length_ = 0;
}

void ByteString::assign(const ByteString& source) {
    if (&source == this) return;
    if (source.length_ == 0) {
        release();
        return;
    }
    if (source.length_ != length_) {
        char* grown = static_cast<char*>(std::realloc(buffer_, size_t(source.length_) + 1));
        if (grown == nullptr) return;
        buffer_ = grown;
        length_ = source.length_;
    }
    std::memcpy(buffer_, source.buffer_, size_t(length_) + 1);
}

void ByteString::appendBytes(const char* bytes, uint32_t count) {
    if (count == 0) return;
    if (count >= 0xFFFFFFFFu - length_) return;  // the terminator would not fit
    size_t newLength = size_t(length_) + count;
    // The bytes may be this string's own, which realloc can move.
    uintptr_t ownOffset = uintptr_t(bytes) - uintptr_t(buffer_);
    bool own = buffer_ != nullptr && ownOffset <= length_;
    char* grown = static_cast<char*>(std::realloc(buffer_, newLength + 1));
    if (grown == nullptr) return;
    std::memcpy(grown + length_, own ? grown + ownOffset : bytes, count);
    grown[newLength] = '\0';
    buffer_ = grown;
    length_ = uint32_t(newLength);
}

void ByteString::appendChar(char c) { appendBytes(&c, 1); }

void ByteString::appendText(const char* text) {
    if (text == nullptr) return;
    size_t count = std::strlen(text);
    if (count >= 0xFFFFFFFFu) return;
    appendBytes(text, uint32_t(count));
}

void ByteString::erase(uint32_t position, uint32_t count) {
    if (position >= length_ || count == 0) return;
    uint32_t removed = count < length_ - position ? count : length_ - position;
    if (removed == length_) {
        release();
        return;
    }
    // Moves the tail and its terminator down; the buffer keeps its size.
    std::memmove(buffer_ + position, buffer_ + position + removed, size_t(length_ - position - removed) + 1);
    length_ -= removed;
}

int32_t ByteString::findLast(const ByteString& pattern, uint32_t limit) const {
    if (length_ == 0 || pattern.length_ == 0) return -1;
    uint32_t end = limit < length_ ? limit : length_;
    if (end < pattern.length_) return -1;
    for (int64_t start = int64_t(end) - pattern.length_; start >= 0; --start) {
        if (std::memcmp(buffer_ + start, pattern.buffer_, pattern.length_) == 0) return int32_t(start);
    }
    return -1;
}

bool ByteString::resize(uint32_t newLength) {
    if (newLength == length_) return true;
    if (newLength == 0) {
        release();
        return true;
    }
    if (newLength == 0xFFFFFFFFu) return false;  // no room for the terminator
    char* fresh = static_cast<char*>(std::calloc(size_t(newLength) + 1, 1));
    if (fresh == nullptr) return false;
    if (buffer_ != nullptr) std::memcpy(fresh, buffer_, length_ < newLength ? length_ : newLength);
    std::free(buffer_);
    buffer_ = fresh;
    length_ = newLength;
    return true;
}
