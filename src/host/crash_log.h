#pragma once
// The crash log: a text file beside the program that an outside component may
// leave after a fatal error. The settings dialog shows it once and deletes it.

#include <windows.h>

#include "common/byte_string.h"

// Declines every exception, so the system's default handling applies.
LONG WINAPI exceptionFilter(EXCEPTION_POINTERS* exception);
ByteString moduleDirectory();
ByteString crashLogPath();
void showCrashLog();
