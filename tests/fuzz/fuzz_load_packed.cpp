// Feeds arbitrary bytes to the packed-resource loader of an image and of a mesh.
// Out-of-bounds access and leaks are AddressSanitizer's to find; this checks
// that whatever loads is whole: it stores exactly as many bytes as its size
// query says, and a copy made from it stores the same bytes.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "graphics/streamable.h"

namespace {

std::vector<uint8_t> stored(Streamable& object) {
    int32_t size = 0;
    object.serialize(true, nullptr, 0, &size, true);
    if (size < 0) std::abort();
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (object.serialize(true, bytes.data(), uint32_t(size), nullptr, false) < 0) std::abort();
    return bytes;
}

template <typename Object>
void loadAndCopy(const uint8_t* data, size_t size) {
    Object object;
    if (object.loadPacked(data, uint32_t(size)) < 0) return;
    Object copy;
    if (copy.copyFrom(object) < 0) std::abort();
    if (stored(copy) != stored(object)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    loadAndCopy<Image>(data, size);
    loadAndCopy<Mesh>(data, size);
    return 0;
}
