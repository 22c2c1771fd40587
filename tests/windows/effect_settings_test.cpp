/*
 * Checks how a Saver's effect settings travel between the program and its settings key through
 * exchangeSettings, where false loads and true saves. Each test makes a FreshSettingsKey before
 * its Saver, then compares the members with raw values that it reads from or writes to the key.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/saver.h"
#include "settings_key.h"

namespace {

TEST(EffectSettings, AFreshKeyGivesTheDefaultsAndSavingWritesThem) {
    FreshSettingsKey key;
    Saver saver(GetModuleHandleA(nullptr), CommandLine{});
    const LifeSettings& effect = saver.effect.settings();
    // A value that is neither stored nor the default, so the 50 expected below can only come from
    // the load.
    saver.effect.settings().effectSize = 3;
    ASSERT_TRUE(saver.exchangeSettings(false));  // loading resets first
    EXPECT_EQ(effect.youngColour, 0x0000FFFF);
    EXPECT_EQ(effect.midColour, 0x000000FF);
    EXPECT_EQ(effect.oldColour, 0x00FF0000);
    EXPECT_EQ(effect.randomColours, 1);
    EXPECT_EQ(effect.effectSize, 50);
    EXPECT_EQ(effect.animationSpeed, 50);
    EXPECT_EQ(effect.drawOutlined, 1);
    EXPECT_EQ(effect.drawRounded, 0);
    EXPECT_EQ(effect.backgroundColour, 0);

    ASSERT_TRUE(saver.exchangeSettings(true));
    // The defaults checked above, in decimal: oldColour's 0x00FF0000 is the 16711680 under
    // 000_102.
    const struct {
        const char* name;
        DWORD value;
    } expected[] = {{"000_100", 65535}, {"000_101", 255}, {"000_102", 16711680}, {"000_103", 1}, {"000_104", 50},
                    {"000_105", 50},    {"000_106", 1},   {"000_107", 0},        {"000_108", 0}};
    for (const auto& value : expected) {
        std::string data;
        DWORD type = 0;
        ASSERT_TRUE(FreshSettingsKey::getRaw(value.name, data, type)) << value.name;
        EXPECT_EQ(type, DWORD(REG_DWORD)) << value.name;
        // The explicit length of 4 keeps zero bytes, which would otherwise end the string early.
        EXPECT_EQ(data, std::string(reinterpret_cast<const char*>(&value.value), 4)) << value.name;
    }
}

TEST(EffectSettings, StoredValuesLoadUncheckedIntoTheirMembers) {
    FreshSettingsKey key;
    FreshSettingsKey::setDword("000_104", 100000);
    // Stored as 0xFFFFFFFB, which reads back as -5 in the signed member.
    FreshSettingsKey::setDword("000_105", DWORD(-5));
    FreshSettingsKey::setDword("000_108", 0x00FFFFFF);
    FreshSettingsKey::setDword("000_107", 1);
    Saver saver(GetModuleHandleA(nullptr), CommandLine{});
    ASSERT_TRUE(saver.exchangeSettings(false));
    const LifeSettings& effect = saver.effect.settings();
    EXPECT_EQ(effect.effectSize, 100000);
    EXPECT_EQ(effect.animationSpeed, -5);
    EXPECT_EQ(effect.backgroundColour, 0x00FFFFFF);
    EXPECT_EQ(effect.drawRounded, 1);
    // Nothing was stored for this one, so it keeps its default.
    EXPECT_EQ(effect.youngColour, 0x0000FFFF);
}

}  // namespace
