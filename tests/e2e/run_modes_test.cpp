/*
 * Starts the saver in preview mode with a parent handle that is missing, made up or zero, and
 * expects exit code 0 within three seconds of each start.
 */
#include <gtest/gtest.h>

#include "saver_process.h"

namespace {

TEST(RunModes, PreviewWithoutAValidParentEndsAtOnce) {
    for (const char* switches : {"/p", "/p 12345", "/p:0"}) {
        DWORD started = GetTickCount();
        SaverProcess saver(switches);
        ASSERT_TRUE(saver.started()) << saverPath();
        DWORD exitCode = 99;
        ASSERT_TRUE(saver.waitForExit(10000, exitCode)) << switches << " is still running";
        EXPECT_EQ(exitCode, 0u) << switches;
        EXPECT_LT(GetTickCount() - started, 3000u) << switches << " took too long to end";
    }
}

}  // namespace
