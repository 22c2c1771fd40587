#pragma once
// The product's name and version: the window title, message-box captions, the
// dialog's caption and the about text.

#include "vivarell_version.h"

constexpr const char* productName = "Vivarell";
constexpr double productVersion = VIVARELL_VERSION_NUMBER;
