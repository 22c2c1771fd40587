#pragma once
// Results in the HRESULT convention for code that cannot include <windows.h>:
// negative means failure, and callers act only on the sign.

#include <cstdint>

namespace results {
constexpr int32_t ok = 0;
constexpr int32_t okFalse = 1;
constexpr int32_t notImplemented = int32_t(0x80004001u);
constexpr int32_t nullPointer = int32_t(0x80004003u);
constexpr int32_t failed = int32_t(0x80004005u);
constexpr int32_t outOfMemory = int32_t(0x8007000Eu);
constexpr int32_t invalidArgument = int32_t(0x80070057u);
}  // namespace results
