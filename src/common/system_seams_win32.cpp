#include "common/system_seams.h"

#include "common/system_library.h"

SystemSeams systemSeams = {GetVersionExA, loadSystemLibrary};
