/*
 * Checks how settings pass between the in-memory records and the named values under the current
 * user's settings key, in both directions. The fixture starts from an emptied key; a test then
 * plants raw values or saves through a Saver, loads, and compares the records or the stored bytes.
 * Because it is the real registry, all tests share one key, and two runs at once would disturb
 * each other.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/saver_settings_store.h"
#include "config/settings_store.h"
#include "host/saver.h"
#include "settings_key.h"

namespace {

// ASSERT_TRUE needs a void function, so a missing value is recorded as a failure and the test goes
// on with whatever getRaw left in data.
std::string raw(const char* name, DWORD& type) {
    std::string data;
    EXPECT_TRUE(FreshSettingsKey::getRaw(name, data, type)) << name << " is missing";
    return data;
}

// The host's settings alone, loaded into the records as they stand.
bool loadSaverSettings(SaverSettings& settings, KeptSettings& kept) {
    // Bypasses Saver::exchangeSettings, so what a test put in the records beforehand is still
    // there when a stored value is skipped.
    ScopedKey key = openSettingsKey(false);
    if (!key) return false;
    exchangeSaverSettings(false, key.get(), settings, kept);
    return true;
}

class SettingsStoreTest : public testing::Test {
protected:
    // Must stay ahead of saver_: members are built in order and destroyed in reverse, so the key
    // is emptied before the Saver exists and again after it is gone.
    FreshSettingsKey key_;
    Saver saver_{GetModuleHandleA(nullptr), CommandLine{}};
};

TEST_F(SettingsStoreTest, LoadingOnAFreshKeyCreatesItAndKeepsEveryDefault) {
    // Any value other than the default 50 will do; without it the check below would pass even if
    // loading reset nothing.
    saver_.effect.settings().effectSize = 3;
    ASSERT_TRUE(saver_.exchangeSettings(false));
    EXPECT_TRUE(FreshSettingsKey::exists());
    EXPECT_TRUE(FreshSettingsKey::valueNames().empty());
    EXPECT_EQ(saver_.effect.settings().effectSize, 50) << "loading resets the effect's settings first";
    EXPECT_EQ(saver_.settings.frameRateIndex, 3);
    EXPECT_EQ(saver_.settings.supportPowerDown, 1);
    EXPECT_EQ(saver_.kept.setting5, 1.0f);
    EXPECT_STREQ(saver_.settings.musicPath, "");
}

TEST_F(SettingsStoreTest, SavingWritesEachBaseSettingWithItsKindAndTheEffectsFromIndex100) {
    ASSERT_TRUE(saver_.exchangeSettings(true));
    // Compared as a whole set, so an extra name fails as surely as a missing one; 000_006 and the
    // indices from 019 to 074 must not appear.
    std::set<std::string> expected = {
        "000_000", "000_001", "000_002", "000_003", "000_004", "000_005", "000_007", "000_008", "000_009", "000_010",
        "000_011", "000_012", "000_013", "000_014", "000_015", "000_016", "000_017", "000_018", "000_075", "000_076",
        "000_100", "000_101", "000_102", "000_103", "000_104", "000_105", "000_106", "000_107", "000_108", "000_109",
        "000_110", "000_111", "000_112", "000_113", "000_114", "000_115", "000_116", "000_117", "000_118", "000_119"};
    EXPECT_EQ(FreshSettingsKey::valueNames(), expected);

    DWORD type = 0;
    // The default frame rate index 3 as a little-endian DWORD. The explicit length is needed
    // because the string would otherwise end at the first zero byte.
    EXPECT_EQ(raw("000_018", type), std::string("\3\0\0\0", 4));
    EXPECT_EQ(type, DWORD(REG_DWORD));
    float one = 1.0f;
    EXPECT_EQ(raw("000_005", type), std::string(reinterpret_cast<const char*>(&one), 4));
    EXPECT_EQ(type, DWORD(REG_BINARY));
    EXPECT_EQ(raw("000_017", type), std::string(1, '\0'));  // an empty path is just the terminator
    EXPECT_EQ(type, DWORD(REG_SZ));
}

TEST_F(SettingsStoreTest, SavedSettingsLoadIntoAnotherObject) {
    Saver& saved = saver_;
    saved.settings.showFrameRate = 1;
    saved.settings.frameRateIndex = 5;
    saved.settings.displayWidth = 800;
    saved.kept.setting5 = 2.5f;
    saved.effect.settings().animationSpeed = 99;
    std::string path(259, 'm');  // the longest path that fits
    // 259 characters plus the terminator make 260 bytes, so the copy brings the NUL along and
    // fills the buffer exactly.
    std::memcpy(saved.settings.musicPath, path.c_str(), 260);
    std::strcpy(saved.kept.text76, "note");
    ASSERT_TRUE(saved.exchangeSettings(true));
    DWORD type = 0;
    EXPECT_EQ(raw("000_017", type).size(), 260u);

    // A new object starts from the defaults, so the changed values can only have come from the
    // registry.
    Saver loaded(GetModuleHandleA(nullptr), CommandLine{});
    ASSERT_TRUE(loaded.exchangeSettings(false));
    EXPECT_EQ(loaded.settings.showFrameRate, 1);
    EXPECT_EQ(loaded.settings.frameRateIndex, 5);
    EXPECT_EQ(loaded.settings.displayWidth, 800);
    EXPECT_EQ(loaded.kept.setting5, 2.5f);
    EXPECT_EQ(loaded.effect.settings().animationSpeed, 99);
    EXPECT_EQ(std::string(loaded.settings.musicPath), path);
    EXPECT_STREQ(loaded.kept.text76, "note");
}

TEST_F(SettingsStoreTest, DamagedValuesAreSkippedOrTakenWhereTheyFit) {
    std::string tooLong(300, 'x');
    FreshSettingsKey::setString("000_017", tooLong);  // longer than the buffer
    std::string unterminated75(32, 'u');              // fills the buffer, no room for NUL
    FreshSettingsKey::setRaw("000_075", REG_SZ, unterminated75.data(), 32);
    FreshSettingsKey::setRaw("000_076", REG_BINARY, "abc", 3);   // short data of another type
    FreshSettingsKey::setRaw("000_018", REG_BINARY, "\1\0", 2);  // a number of the wrong size
    unsigned long long wide = 1;
    FreshSettingsKey::setRaw("000_002", REG_QWORD, &wide, 8);
    // The literal's own terminator is the fourth byte, giving 01 00 00 00, which loads as 1: size
    // decides here, not type.
    FreshSettingsKey::setRaw("000_001", REG_SZ, "\1\0\0", 4);  // four bytes of another type fit
    // No range check applies on loading: all bits set simply reads back as the signed value -1.
    FreshSettingsKey::setDword("000_015", 0xFFFFFFFF);

    SaverSettings settings;
    KeptSettings kept;
    std::strcpy(settings.musicPath, "before");
    ASSERT_TRUE(loadSaverSettings(settings, kept));
    EXPECT_STREQ(settings.musicPath, "before");
    EXPECT_STREQ(kept.text75, "");
    EXPECT_STREQ(kept.text76, "abc");
    EXPECT_EQ(settings.frameRateIndex, 3);
    EXPECT_EQ(settings.supportPowerDown, 1);
    EXPECT_EQ(settings.showFrameRate, 1);
    EXPECT_EQ(settings.escapeOnly, -1);
}

TEST_F(SettingsStoreTest, AStringExactlyFillingMusicPathWithoutTerminatorIsNotLoaded) {
    // 260 characters leave no room for a terminator in the 260-byte buffer, so the path keeps its
    // empty default.
    std::string full(MAX_PATH, 'p');
    FreshSettingsKey::setRaw("000_017", REG_SZ, full.data(), MAX_PATH);
    SaverSettings settings;
    KeptSettings kept;
    ASSERT_TRUE(loadSaverSettings(settings, kept));
    EXPECT_STREQ(settings.musicPath, "");

    std::string almost(MAX_PATH - 1, 'q');  // one byte short: loaded, with a terminator added
    FreshSettingsKey::setRaw("000_017", REG_SZ, almost.data(), MAX_PATH - 1);
    ASSERT_TRUE(loadSaverSettings(settings, kept));
    EXPECT_EQ(std::string(settings.musicPath), almost);
}

TEST_F(SettingsStoreTest, ABufferLargerThanTheLongestValueReadsUpToItsLength) {
    // The limit is 1024 stored bytes, terminator included: 1023 characters plus NUL fit, 1024 plus
    // NUL make 1025 and are refused.
    struct Case {
        size_t length;
        bool terminated;
        bool loaded;
    };
    for (const Case& c :
         {Case{1024, false, true}, Case{1023, true, true}, Case{1024, true, false}, Case{1025, false, false}}) {
        // Unterminated data comes back as stored when its type is not a string.
        std::string value(c.length, 'v');
        FreshSettingsKey::setRaw("000_017", c.terminated ? REG_SZ : REG_BINARY, value.c_str(),
                                 DWORD(c.length + (c.terminated ? 1 : 0)));
        // At 2000 bytes the buffer is never the limit. The filler shows that a refused read leaves
        // every byte alone, and that a successful one puts the terminator right after the value.
        std::string buffer(2000, '?');
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, settingsKeyPath, 0, KEY_READ, &key), ERROR_SUCCESS);
        const bool loaded = SettingsStore::readString(key, 0, 17, buffer.data(), uint32_t(buffer.size()));
        RegCloseKey(key);
        EXPECT_EQ(loaded, c.loaded) << c.length << (c.terminated ? " terminated" : "");
        EXPECT_EQ(buffer.c_str(), c.loaded ? value : std::string(2000, '?')) << c.length;
    }
}

TEST_F(SettingsStoreTest, CountersStartAtZeroAndGrow) {
    EXPECT_EQ(SettingsStore::addToCounter(runCountIndex, 1), 1);
    EXPECT_EQ(SettingsStore::addToCounter(runCountIndex, 1), 2);
    // The argument's type picks the stored kind: an int goes to a REG_DWORD, a float to
    // REG_BINARY. These amounts are exact in binary, so plain equality works.
    EXPECT_EQ(SettingsStore::addToCounter(totalRunSecondsIndex, 2.5f), 2.5f);
    EXPECT_EQ(SettingsStore::addToCounter(totalRunSecondsIndex, 1.25f), 3.75f);
    DWORD type = 0;
    EXPECT_EQ(raw("000_080", type), std::string("\2\0\0\0", 4));
    EXPECT_EQ(type, DWORD(REG_DWORD));
    // Only the type matters here; the call still fails the test if the value is missing.
    raw("000_081", type);
    EXPECT_EQ(type, DWORD(REG_BINARY));

    FreshSettingsKey::setDword("000_077", 0x7FFFFFFF);  // a damaged count wraps, it does not trap
    EXPECT_EQ(SettingsStore::addToCounter(dialogOpenCountIndex, 1), INT32_MIN);
}

TEST_F(SettingsStoreTest, ExchangeValueAtDoesNothingWhenTheKeyCannotBeOpened) {
    // A nonzero start makes it visible if a failed load were to clear or overwrite the target.
    int32_t value = 5;
    EXPECT_FALSE(SettingsStore::exchangeValueAt(false, HKEY_CURRENT_USER, "Software\\NoSuchVivarellKey\\", 0, 1,
                                                integerRef(value)));
    EXPECT_EQ(value, 5);
}

}  // namespace
