#pragma once
// The settings key, emptied before and after a test, with helpers to plant and
// read raw values.

#include <windows.h>

#include <set>
#include <string>

class FreshSettingsKey {
public:
    FreshSettingsKey();
    ~FreshSettingsKey();
    FreshSettingsKey(const FreshSettingsKey&) = delete;
    FreshSettingsKey& operator=(const FreshSettingsKey&) = delete;

    static bool exists();
    static void setRaw(const char* name, DWORD type, const void* data, DWORD size);
    static void setDword(const char* name, DWORD value) { setRaw(name, REG_DWORD, &value, sizeof value); }
    static void setString(const char* name, const std::string& text) {
        setRaw(name, REG_SZ, text.c_str(), DWORD(text.size() + 1));
    }
    // The raw data and type of a value; false when it is absent.
    static bool getRaw(const char* name, std::string& data, DWORD& type);
    // A REG_DWORD value; 0xDEADBEEF when it is absent or of another type.
    static DWORD getDword(const char* name);
    static std::set<std::string> valueNames();

private:
    static void remove();
};
