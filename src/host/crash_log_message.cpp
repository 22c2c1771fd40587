/*
 * Joins a fixed heading, the log's text and, where text was left out, a closing note.
 */
#include "host/crash_log_message.h"

#include <cstring>

ByteString crashLogMessage(const char* text, uint32_t length, uint32_t fileSize) {
    ByteString message(
        "A fatal program error occured the last time this program was run.  "
        "The details of the error are below.\r\n\r\n");
    const void* nul = std::memchr(text, '\0', length);
    uint32_t shown = nul != nullptr ? uint32_t(static_cast<const char*>(nul) - text) : length;
    // A NUL among the bytes read marks the end of the text, so even a larger file is then not
    // called cut.
    bool cut = nul == nullptr && fileSize > crashLogShownBytes;
    if (shown > crashLogShownBytes) shown = crashLogShownBytes;
    message.appendBytes(text, shown);
    if (cut) message.appendText("\r\n\r\n(The log is longer than this; the rest is not shown.)");
    return message;
}
