#pragma once
// SettingsStore: every setting is one value of the key settingsKeyPath below
// HKEY_CURRENT_USER, named by a group and an index. Loading and saving share one
// code path: a setting list is walked once with a direction flag, and each entry
// references the in-memory variable that is read into or written from.
//
// Reads are bounded: a number must be exactly 4 bytes, and a string must fit its
// buffer together with a terminator, which is added when the stored data lacks it.
// A value that does not fit leaves the variable as it was.

#include <windows.h>

#include <cstddef>
#include <cstdint>

constexpr const char* settingsKeyPath = "Software\\Velquor\\Vivarell\\";

// A reference to one in-memory setting: an integer, a 4-byte binary cell or a
// character buffer with its capacity. The first one present is used.
struct ValueRef {
    int32_t* integer = nullptr;
    float* binary = nullptr;
    char* text = nullptr;
    uint32_t capacity = 0;
};
ValueRef integerRef(int32_t& value);
ValueRef binaryRef(float& value);
ValueRef textRef(char* buffer, uint32_t capacity);

// A setting and the index of its value: a settings list names each index, so
// that a setting keeps its value when others come or go.
struct IndexedValue {
    int32_t index;
    ValueRef reference;
};

namespace SettingsStore {

bool readDword(HKEY key, int32_t group, int32_t index, int32_t& target);
void writeDword(HKEY key, int32_t group, int32_t index, int32_t value);
bool readBinary(HKEY key, int32_t group, int32_t index, float& target);
void writeBinary(HKEY key, int32_t group, int32_t index, float source);
bool readString(HKEY key, int32_t group, int32_t index, char* buffer, uint32_t capacity);
void writeString(HKEY key, int32_t group, int32_t index, const char* text, uint32_t size);

void exchangeValue(bool write, HKEY key, int32_t group, int32_t index, const ValueRef& reference);
// Each value of the list, in its order.
void exchangeValues(bool write, HKEY key, int32_t group, const IndexedValue* values, size_t count);
template <size_t count>
void exchangeValues(bool write, HKEY key, int32_t group, const IndexedValue (&values)[count]) {
    exchangeValues(write, key, group, values, count);
}
bool exchangeValueAt(bool write, HKEY root, const char* path, int32_t group, int32_t index, const ValueRef& reference);

// Reads a counter (absent counts as 0), adds the increment and writes it back.
int32_t addToCounter(int32_t index, int32_t increment);
float addToCounter(int32_t index, float increment);

}  // namespace SettingsStore

// The counters kept beside the settings.
constexpr int32_t dialogOpenCountIndex = 77;
constexpr int32_t runCountIndex = 80;
constexpr int32_t totalRunSecondsIndex = 81;
