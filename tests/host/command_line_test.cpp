#include "host/command_line.h"

#include <gtest/gtest.h>

namespace {

constexpr intptr_t foreground = 4242;
int foregroundQueries = 0;
intptr_t queryForeground() {
    ++foregroundQueries;
    return foreground;
}

struct Case {
    const char* commandLine;
    RunMode mode;
    intptr_t window;
    int32_t width, height;
};

TEST(CommandLine, ParsesEverySwitchForm) {
    const Case cases[] = {
        {"vivarell.scr", Configure, 0, 0, 0},
        {"vivarell.scr ", Configure, 0, 0, 0},
        {"vivarell.scr /s", FullScreen, 0, 0, 0},
        {"vivarell.scr -s", FullScreen, 0, 0, 0},
        {"vivarell.scr s", FullScreen, 0, 0, 0},
        {"vivarell.scr /S", FullScreen, 0, 0, 0},
        {"vivarell.scr /s:123", FullScreen, 0, 0, 0},
        {"vivarell.scr    /s", FullScreen, 0, 0, 0},
        {"\"C:\\Program Files\\Velquor Savers\\vivarell.scr\" /s", FullScreen, 0, 0, 0},
        {"\"C:\\Program Files\\vivarell.scr\"/s", FullScreen, 0, 0, 0},
        {"vivarell.scr //s", Configure, 0, 0, 0},
        {"vivarell.scr -/s", Configure, 0, 0, 0},
        {"vivarell.scr /p:1234", Preview, 1234, 0, 0},
        {"vivarell.scr /p 1234", Preview, 1234, 0, 0},
        {"vivarell.scr /P  :: 1234", Preview, 1234, 0, 0},
        {"vivarell.scr /p", Preview, 0, 0, 0},
        {"vivarell.scr /p abc", Preview, 0, 0, 0},
        {"vivarell.scr /p 12ab", Preview, 12, 0, 0},
        {"vivarell.scr /p 99999999999", Preview, INT32_MAX, 0, 0},
        {"vivarell.scr /c:1234", Configure, 1234, 0, 0},
        {"vivarell.scr /c 1234", Configure, 1234, 0, 0},
        {"vivarell.scr /c:0", Configure, 0, 0, 0},
        {"vivarell.scr /a 1234", ChangePassword, 1234, 0, 0},
        {"vivarell.scr /A:77", ChangePassword, 77, 0, 0},
        {"vivarell.scr /a", ChangePassword, 0, 0, 0},
        {"vivarell.scr /w 800x600", Windowed, 0, 800, 600},
        {"vivarell.scr /W:1024x768", Windowed, 0, 1024, 768},
        {"vivarell.scr /w", Windowed, 0, 0, 0},
        {"vivarell.scr /w abc", Windowed, 0, 0, 0},
        {"vivarell.scr /w 800", Windowed, 0, 800, 0},
        {"vivarell.scr /w 800X600", Windowed, 0, 800, 0},
        {"vivarell.scr /w 800x", Windowed, 0, 800, 0},
        {"vivarell.scr /w -5x-7", Windowed, 0, -5, -7},
        {"vivarell.scr /w 99999999999x2", Windowed, 0, INT32_MAX, 2},
        {"vivarell.scr /g", Configure, 0, 0, 0},
        {"vivarell.scr /x", Configure, 0, 0, 0},
        {"vivarell.scr /", Configure, 0, 0, 0},
        {"vivarell.scr\t/s", Configure, 0, 0, 0},      // the tab belongs to the name
        {"\"vivarell.scr\"\t/s", Configure, 0, 0, 0},  // the tab is taken as the switch
        {"\"unterminated quote /s", Configure, 0, 0, 0},
        {"", Configure, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CommandLine parsed = parseCommandLine(c.commandLine, queryForeground);
        EXPECT_EQ(parsed.mode, c.mode) << c.commandLine;
        EXPECT_EQ(parsed.window, c.window) << c.commandLine;
        EXPECT_EQ(parsed.width, c.width) << c.commandLine;
        EXPECT_EQ(parsed.height, c.height) << c.commandLine;
    }
}

TEST(CommandLine, BareConfigureSwitchAsksForTheForegroundWindow) {
    for (const char* commandLine : {"vivarell.scr /c", "vivarell.scr -C", "vivarell.scr c", "vivarell.scr /c: :"}) {
        foregroundQueries = 0;
        CommandLine parsed = parseCommandLine(commandLine, queryForeground);
        EXPECT_EQ(parsed.mode, Configure) << commandLine;
        EXPECT_EQ(parsed.window, foreground) << commandLine;
        EXPECT_EQ(foregroundQueries, 1) << commandLine;
    }
    foregroundQueries = 0;
    parseCommandLine("vivarell.scr /c:55", queryForeground);
    parseCommandLine("vivarell.scr", queryForeground);
    EXPECT_EQ(foregroundQueries, 0);
}

TEST(CommandLine, NullCommandLineOpensTheSettings) {
    CommandLine parsed = parseCommandLine(nullptr, queryForeground);
    EXPECT_EQ(parsed.mode, Configure);
    EXPECT_EQ(parsed.window, 0);
}

}  // namespace
