#include "common/message_box.h"

int(WINAPI* showMessageBox)(HWND, LPCSTR, LPCSTR, UINT) = MessageBoxA;
