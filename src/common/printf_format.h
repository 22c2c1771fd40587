#pragma once
// Marks a function that takes a printf format and its arguments, so that the
// compiler checks every call's format against the arguments. GCC (the MinGW
// builds) checks against the GNU formats; clang (the host builds) knows them
// as plain printf.

#if defined(__clang__)
#define VIVARELL_PRINTF_FORMAT(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))
#elif defined(__GNUC__)
#define VIVARELL_PRINTF_FORMAT(formatIndex, firstArgument) \
    __attribute__((format(gnu_printf, formatIndex, firstArgument)))
#else
#define VIVARELL_PRINTF_FORMAT(formatIndex, firstArgument)
#endif
