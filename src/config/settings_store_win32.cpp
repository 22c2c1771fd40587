/*
 * Moves single values between program variables and the registry. A ValueRef from one of the
 * factory functions decides which typed read or write exchangeValue calls; both numeric readers
 * end in readFourBytes and the writers in writeValue. These work on a key the caller has opened,
 * while exchangeValueAt opens one itself for a single transfer. addToCounter goes through it
 * twice, once to read and once to write back.
 */
#include "config/settings_store.h"

#include <cstring>

#include "common/scoped_handles.h"
#include "config/value_name.h"

ValueRef integerRef(int32_t& value) {
    ValueRef reference;
    reference.integer = &value;
    return reference;
}

ValueRef binaryRef(float& value) {
    ValueRef reference;
    reference.binary = &value;
    return reference;
}

// Only the pointer is kept, so the buffer must outlive the reference. The capacity counts the
// terminator.
ValueRef textRef(char* buffer, uint32_t capacity) {
    ValueRef reference;
    reference.text = buffer;
    reference.capacity = capacity;
    return reference;
}

namespace {

// Reads exactly four bytes of whatever type into target.
bool readFourBytes(HKEY key, int32_t group, int32_t index, void* target) {
    unsigned char data[4];
    DWORD size = sizeof data;
    // A longer value makes the query fail, while a shorter one succeeds with a smaller size, hence
    // the second test. The bytes go to a local array first, so target keeps its default on either
    // failure.
    if (RegQueryValueExA(key, valueName(group, index).text, nullptr, nullptr, data, &size) != ERROR_SUCCESS ||
        size != sizeof data)
        return false;
    std::memcpy(target, data, sizeof data);
    return true;
}

void writeValue(HKEY key, int32_t group, int32_t index, DWORD type, const void* data, uint32_t size) {
    RegSetValueExA(key, valueName(group, index).text, 0, type, static_cast<const BYTE*>(data), size);
}

}  // namespace

namespace SettingsStore {

bool readDword(HKEY key, int32_t group, int32_t index, int32_t& target) {
    return readFourBytes(key, group, index, &target);
}

void writeDword(HKEY key, int32_t group, int32_t index, int32_t value) {
    writeValue(key, group, index, REG_DWORD, &value, sizeof value);
}

bool readBinary(HKEY key, int32_t group, int32_t index, float& target) {
    return readFourBytes(key, group, index, &target);
}

void writeBinary(HKEY key, int32_t group, int32_t index, float source) {
    writeValue(key, group, index, REG_BINARY, &source, sizeof source);
}

bool readString(HKEY key, int32_t group, int32_t index, char* buffer, uint32_t capacity) {
    if (capacity == 0) return false;
    // The largest setting holds a path of MAX_PATH characters; one byte more
    // leaves room for the terminator that unterminated data gets.
    constexpr DWORD longestValue = 1024;
    char data[longestValue + 1];
    // Offering no more than the buffer holds makes a longer value fail instead of being cut. With
    // a capacity of 260, a value of 300 bytes is refused, and one of 260 bytes passes only if it
    // contains a terminator.
    DWORD size = capacity < longestValue ? capacity : longestValue;
    if (RegQueryValueExA(key, valueName(group, index).text, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size) !=
        ERROR_SUCCESS)
        return false;
    // Data that ends without a terminator needs room for one.
    bool terminated = size > 0 && std::memchr(data, '\0', size) != nullptr;
    if (!terminated) {
        if (size >= capacity) return false;
        data[size] = '\0';
    }
    // Copies up to the first terminator, so stored bytes behind it are dropped. An empty value
    // arrives here as an empty string.
    std::memcpy(buffer, data, std::strlen(data) + 1);
    return true;
}

void writeString(HKEY key, int32_t group, int32_t index, const char* text, uint32_t size) {
    writeValue(key, group, index, REG_SZ, text, size);
}

void exchangeValue(bool write, HKEY key, int32_t group, int32_t index, const ValueRef& reference) {
    if (reference.integer != nullptr) {
        if (write)
            writeDword(key, group, index, *reference.integer);
        else
            readDword(key, group, index, *reference.integer);
    } else if (reference.binary != nullptr) {
        if (write)
            writeBinary(key, group, index, *reference.binary);
        else
            readBinary(key, group, index, *reference.binary);
    } else if (reference.text != nullptr && reference.capacity > 0) {
        // The scan stops one short of the capacity, so it stays inside the buffer even without a
        // terminator. "abc" gives 4, because a REG_SZ size includes the terminator.
        uint32_t size = uint32_t(strnlen(reference.text, reference.capacity - 1)) + 1;
        if (write)
            writeString(key, group, index, reference.text, size);
        else
            readString(key, group, index, reference.text, reference.capacity);
    }
}

void exchangeValues(bool write, HKEY key, int32_t group, const IndexedValue* values, size_t count) {
    for (size_t entry = 0; entry < count; ++entry)
        exchangeValue(write, key, group, values[entry].index, values[entry].reference);
}

bool exchangeValueAt(bool write, HKEY root, const char* path, int32_t group, int32_t index, const ValueRef& reference) {
    ScopedKey key;
    // Writing creates the missing keys of the path; reading only opens, so an absent key ends in
    // false.
    LONG opened = write ? RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_WRITE, nullptr, key.receive(), nullptr)
                        : RegOpenKeyExA(root, path, 0, KEY_READ, key.receive());
    if (opened != ERROR_SUCCESS) return false;
    exchangeValue(write, key.get(), group, index, reference);
    // True says that the key was opened, not that the value was transferred.
    return true;
}

int32_t addToCounter(int32_t index, int32_t increment) {
    int32_t count = 0;
    exchangeValueAt(false, HKEY_CURRENT_USER, settingsKeyPath, 0, index, integerRef(count));
    count = int32_t(uint32_t(count) + uint32_t(increment));  // a damaged count wraps instead of overflowing
    exchangeValueAt(true, HKEY_CURRENT_USER, settingsKeyPath, 0, index, integerRef(count));
    // The new sum is returned whether or not it could be stored.
    return count;
}

// Both overloads accept any four bytes, so an index must stay with one of them: an integer 1 read
// here would be about 1.4e-45.
float addToCounter(int32_t index, float increment) {
    float total = 0.0f;
    exchangeValueAt(false, HKEY_CURRENT_USER, settingsKeyPath, 0, index, binaryRef(total));
    total += increment;
    exchangeValueAt(true, HKEY_CURRENT_USER, settingsKeyPath, 0, index, binaryRef(total));
    return total;
}

}  // namespace SettingsStore
