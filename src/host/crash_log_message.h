#pragma once
// The text of the crash-log warning: a fixed first line, then the log's text up
// to its first NUL byte. A log longer than a message box can sensibly show is cut.

#include <cstdint>

#include "common/byte_string.h"

constexpr uint32_t crashLogShownBytes = 16384;

// text holds length bytes read from the start of the log; fileSize is the whole
// log's size, which may be more than was read.
ByteString crashLogMessage(const char* text, uint32_t length, uint32_t fileSize);
