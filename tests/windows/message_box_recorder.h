#pragma once
// Replaces the program's message boxes for the life of a test and records them.

#include <string>
#include <vector>

#include "common/system_calls.h"
#include "replaced.h"

struct RecordedMessageBox {
    HWND owner;
    std::string text;
    std::string caption;
    UINT style;
};

class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<RecordedMessageBox>& boxes() const;

private:
    Replaced<decltype(messageBoxCalls.show)> show_;
};
