/*
 * Finds a resource in a module and passes its bytes and size to the object's loadPacked; a failed
 * lookup, load or lock gives E_FAIL.
 */
#include "graphics/packed_resource.h"

HRESULT loadPackedResource(HMODULE module, const char* name, const char* type, Streamable& object) {
    HRSRC resource = FindResourceA(module, name, type);
    if (resource == nullptr) return E_FAIL;
    HGLOBAL loaded = LoadResource(module, resource);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) return E_FAIL;
    return object.loadPacked(static_cast<const uint8_t*>(data), SizeofResource(module, resource));
}
