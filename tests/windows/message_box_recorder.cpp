/*
 * Replaces the message box call while a recorder lives and keeps the arguments in one file-level
 * list, answering IDOK at once.
 */
#include "message_box_recorder.h"

namespace {

std::vector<RecordedMessageBox> recorded;

int WINAPI record(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    recorded.push_back({owner, text != nullptr ? text : "", caption != nullptr ? caption : "", style});
    return IDOK;
}

}  // namespace

// Recorders share the list, so a new one also drops an outer one's boxes.
MessageBoxRecorder::MessageBoxRecorder() : show_(messageBoxCalls.show, record) { recorded.clear(); }

MessageBoxRecorder::~MessageBoxRecorder() = default;

const std::vector<RecordedMessageBox>& MessageBoxRecorder::boxes() const { return recorded; }
