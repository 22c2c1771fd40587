// Stands in for the Windows 95 password libraries: answers the verification as
// told and records what the calls received.

#include <windows.h>

namespace {
BOOL verifyAnswer = TRUE;
HWND lastWindow = nullptr;
char lastText[64] = {};
int calls = 0;
}  // namespace

extern "C" {

__declspec(dllexport) BOOL WINAPI VerifyScreenSavePwd(HWND window) {
    ++calls;
    lastWindow = window;
    return verifyAnswer;
}

__declspec(dllexport) DWORD WINAPI PwdChangePasswordA(LPCSTR text, HWND parent, DWORD, LPVOID) {
    ++calls;
    lastWindow = parent;
    lstrcpynA(lastText, text != nullptr ? text : "(null)", sizeof lastText);
    return 0;
}

__declspec(dllexport) void setVerifyAnswer(BOOL answer) { verifyAnswer = answer; }
__declspec(dllexport) int callCount() { return calls; }
__declspec(dllexport) HWND lastWindowPassed() { return lastWindow; }
__declspec(dllexport) const char* lastTextPassed() { return lastText; }
}
