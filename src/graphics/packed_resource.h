#pragma once
// Loading a packed object (a resource header and the object, usually inflated
// from a zlib stream) from a module's resources.

#include <windows.h>

#include "graphics/streamable.h"

// E_FAIL when the module has no such resource; otherwise the result of loadPacked.
HRESULT loadPackedResource(HMODULE module, const char* name, const char* type, Streamable& object);
