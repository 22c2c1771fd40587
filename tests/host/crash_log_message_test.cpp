#include "host/crash_log_message.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string firstLine =
    "A fatal program error occured the last time this program was run.  "
    "The details of the error are below.\r\n\r\n";
const std::string cutNote = "\r\n\r\n(The log is longer than this; the rest is not shown.)";

std::string message(const std::string& log, uint32_t fileSize) {
    ByteString text = crashLogMessage(log.data(), uint32_t(log.size()), fileSize);
    return std::string(text.text(), text.length());
}

TEST(CrashLogMessage, ShowsTheLogAfterTheFixedLine) {
    EXPECT_EQ(message("", 0), firstLine);
    EXPECT_EQ(message("access violation at 0x0040", 26), firstLine + "access violation at 0x0040");
}

TEST(CrashLogMessage, StopsAtTheFirstNulByte) {
    EXPECT_EQ(message(std::string("before\0after", 12), 12), firstLine + "before");
}

TEST(CrashLogMessage, CutsALongLogAndSaysSo) {
    std::string shown(crashLogShownBytes, 'x');
    EXPECT_EQ(message(shown, crashLogShownBytes), firstLine + shown);
    EXPECT_EQ(message(shown + "y", 50u << 20), firstLine + shown + cutNote);
    // A NUL within the shown part ends the text; nothing is said about a cut.
    EXPECT_EQ(message(std::string("short\0", 6) + shown, 50u << 20), firstLine + "short");
}

}  // namespace
