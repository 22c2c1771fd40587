/*
 * Deletes the settings key under HKEY_CURRENT_USER when an object is made and again when it goes,
 * so a test starts without the key and leaves nothing behind. The helpers keep no handle: they
 * open the key by its path and close it again, so they see what the code under test has just
 * written. Only setRaw creates the key; the readers treat a missing key as a missing value.
 */
#include "settings_key.h"

#include <cstring>
#include <vector>

#include "config/settings_store.h"

FreshSettingsKey::FreshSettingsKey() { remove(); }
FreshSettingsKey::~FreshSettingsKey() { remove(); }

void FreshSettingsKey::remove() { RegDeleteTreeA(HKEY_CURRENT_USER, settingsKeyPath); }

bool FreshSettingsKey::exists() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, settingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

void FreshSettingsKey::setRaw(const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, settingsKeyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

bool FreshSettingsKey::getRaw(const char* name, std::string& data, DWORD& type) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, settingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    // Data beyond 65536 bytes fails the query and so counts as absent.
    std::vector<char> buffer(65536);
    DWORD size = DWORD(buffer.size());
    bool found =
        RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    // The stored byte count is kept, so a string's terminator stays in data.
    if (found) data.assign(buffer.data(), size);
    return found;
}

DWORD FreshSettingsKey::getDword(const char* name) {
    std::string data;
    DWORD type = 0, value = 0xDEADBEEF;
    if (getRaw(name, data, type) && type == REG_DWORD && data.size() == sizeof value)
        std::memcpy(&value, data.data(), sizeof value);
    return value;
}

std::set<std::string> FreshSettingsKey::valueNames() {
    std::set<std::string> names;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, settingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
    char name[256];
    for (DWORD i = 0;; ++i) {
        // Reset each round, because RegEnumValueA overwrites it with the length of the name found.
        DWORD length = sizeof name;
        if (RegEnumValueA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.insert(name);
    }
    RegCloseKey(key);
    return names;
}
