#include "common/system_calls.h"

MessageBoxCalls messageBoxCalls = {MessageBoxA};
