#pragma once
// Replaces the program's message boxes for the life of a test and records them.

#include <string>
#include <vector>

#include "common/message_box.h"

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
    decltype(showMessageBox) previous_;
};
