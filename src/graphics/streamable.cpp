/*
 * Stores objects into byte buffers, loads them back, and copies an object by doing both in turn.
 * ArrayBuffer is the building block: BufferField keeps its text in one, Image puts such a name
 * before its pixels, and Mesh writes seven arrays behind a fixed header. Containers find the next
 * part by adding the serializedSize of the one just handled, so that size must agree with what
 * store writes and load reads. loadPacked takes off the resource header, inflates the payload if
 * needed and ends in the object's own serialize.
 */
#include "graphics/streamable.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/result_codes.h"

namespace {

// Serialized sizes are summed in 32-bit signed integers, so nothing larger can
// be a valid object; the limit also keeps allocation sizes within 32 bits.
constexpr uint64_t largestSerializedSize = 0x7FFFFFFF;

// Three 32-bit fields: capacity, growStep and length.
constexpr uint32_t arrayHeaderSize = 12;
// One tag byte, one version byte and three 32-bit fields: 1 + 1 + 12 = 14.
constexpr uint32_t imageHeaderSize = 14;
constexpr uint8_t imageTag = 0x47;
constexpr int8_t imageVersion = 1;
constexpr uint32_t meshHeaderSize = 24 * 4;  // kind, flags and 22 parameter words

// Deflate never expands data by more than 1032 to 1 (a 258-byte match in two
// bits), so a larger output buffer could never be filled.
constexpr uint64_t largestInflationRatio = 1032;

// Adds as unsigned, where wrapping is defined. A sum just past the signed range comes out
// negative, which copyFrom takes as too large.
void addSize(int32_t* sizeSum, uint64_t size) {
    if (sizeSum != nullptr) *sizeSum = int32_t(uint32_t(*sizeSum) + uint32_t(size));
}

// Copies bytewise because fields may be unaligned; an image's width, for one, starts at offset 2.
int32_t readInt32(const uint8_t* from) {
    int32_t value;
    std::memcpy(&value, from, sizeof value);
    return value;
}

void writeInt32(uint8_t* to, int32_t value) { std::memcpy(to, &value, sizeof value); }

// Copies count bytes to to, or zeros when there is nothing to copy from.
void copyOrZero(uint8_t* to, const uint8_t* from, uint64_t count) {
    if (count == 0) return;
    if (from != nullptr)
        std::memcpy(to, from, size_t(count));
    else
        std::memset(to, 0, size_t(count));
}

// A buffer with capacity above 0 stores length elements, so length must fit.
bool lengthFits(int32_t capacity, int32_t length) { return capacity <= 0 || (length >= 0 && length <= capacity); }

// A truncated or damaged stream, or one that inflates to more than the buffer holds, counts as bad
// input and not as a lack of memory.
int32_t zlibResult(int status) {
    switch (status) {
        case Z_MEM_ERROR:
            return results::outOfMemory;
        case Z_BUF_ERROR:
        case Z_DATA_ERROR:
            return results::invalidArgument;
        default:
            return results::failed;
    }
}

}  // namespace

// ---- Streamable

int32_t Streamable::serialize(bool, uint8_t*, uint32_t, int32_t*, bool) { return results::notImplemented; }

// Works in three passes: measure the source, store it into a temporary buffer, then load this
// object from that buffer.
int32_t Streamable::copyFrom(Streamable& source) {
    int32_t size = 0;
    source.serialize(true, nullptr, 0, &size, true);
    if (size < 0) return results::outOfMemory;
    // malloc(0) may return null, which would look like a failed allocation, so at least one byte
    // is requested.
    auto* buffer = static_cast<uint8_t*>(std::malloc(size > 0 ? size_t(size) : 1));
    if (buffer == nullptr) return results::outOfMemory;
    if (source.serialize(true, buffer, uint32_t(size), nullptr, false) < 0) {
        std::free(buffer);
        return results::failed;
    }
    int32_t result = serialize(false, buffer, uint32_t(size), nullptr, false);
    std::free(buffer);
    return result;
}

int32_t Streamable::loadPacked(const uint8_t* data, uint32_t size) {
    if (data == nullptr || size < resource_header::size) return results::invalidArgument;
    uint32_t headerLength = data[resource_header::lengthOffset];
    // A header length equal to size passes and leaves an empty payload for serialize to judge.
    if (headerLength > size) return results::invalidArgument;
    // A load only reads its buffer.
    uint8_t* payload = const_cast<uint8_t*>(data + headerLength);
    uint32_t payloadSize = size - headerLength;
    if (data[resource_header::compressedOffset] == 0) return serialize(false, payload, payloadSize, nullptr, false);

    // The cast to unsigned keeps a size with its top bit set large and positive, so the limit
    // below catches it.
    uint64_t unpackedSize = uint32_t(readInt32(data + resource_header::unpackedSizeOffset));
    if (unpackedSize > largestLoadedBytes) return results::outOfMemory;
    // Allocates no more than the payload could fill: 100 compressed bytes that declare 1,000,000
    // get 100 * 1032 = 103,200.
    uint64_t room = std::min(unpackedSize, payloadSize * largestInflationRatio);
    auto* unpacked = static_cast<uint8_t*>(std::malloc(room > 0 ? size_t(room) : 1));
    if (unpacked == nullptr) return results::outOfMemory;
    uLongf unpackedLength = uLongf(room);
    int status = uncompress(unpacked, &unpackedLength, payload, payloadSize);
    // uncompress has replaced unpackedLength with the number of bytes really written, which may be
    // below the declared size.
    int32_t result =
        status == Z_OK ? serialize(false, unpacked, uint32_t(unpackedLength), nullptr, false) : zlibResult(status);
    std::free(unpacked);
    return result;
}

// ---- ArrayBuffer

ArrayBuffer::~ArrayBuffer() { std::free(data); }

void ArrayBuffer::release() {
    std::free(data);
    data = nullptr;
    length = 0;
    capacity = 0;
}

// Elements count only when capacity is above 0. Three 4-byte elements give 12 + 12 = 24 bytes,
// whatever spare capacity there is.
uint64_t ArrayBuffer::serializedSize() const {
    return arrayHeaderSize + (capacity > 0 && length > 0 ? uint64_t(length) * uint64_t(elementSize_) : 0);
}

int32_t ArrayBuffer::serialize(bool store, uint8_t* buffer, uint32_t size, int32_t* sizeSum, bool sizeOnly) {
    int32_t result = sizeOnly ? results::ok : store ? this->store(buffer, size) : load(buffer, size);
    // Measured after the transfer, so a load adds the size of the new contents.
    if (result >= 0) addSize(sizeSum, serializedSize());
    return result;
}

int32_t ArrayBuffer::store(uint8_t* buffer, uint32_t size) const {
    if (buffer == nullptr || !lengthFits(capacity, length) || serializedSize() > size) return results::invalidArgument;
    writeInt32(buffer, capacity);
    writeInt32(buffer + 4, growStep);
    writeInt32(buffer + 8, length);
    // An array whose data is null but whose length is set stores zeros, which keeps the byte count
    // equal to serializedSize.
    copyOrZero(buffer + arrayHeaderSize, data, serializedSize() - arrayHeaderSize);
    return results::ok;
}

int32_t ArrayBuffer::load(const uint8_t* buffer, uint32_t size) {
    // Releasing first means that each failing return below leaves an empty array.
    release();
    if (buffer == nullptr || size < arrayHeaderSize) return results::invalidArgument;
    int32_t storedCapacity = readInt32(buffer);
    int32_t storedLength = readInt32(buffer + 8);
    if (storedCapacity > 0) {
        uint64_t element = uint64_t(elementSize_);
        // The products are 64-bit and cannot wrap, and size is at least 12 here, so the
        // subtraction cannot either.
        if (!lengthFits(storedCapacity, storedLength) || uint64_t(storedCapacity) * element > largestSerializedSize ||
            uint64_t(storedLength) * element > size - arrayHeaderSize)
            return results::invalidArgument;
    }
    capacity = storedCapacity;
    growStep = readInt32(buffer + 4);
    length = storedLength;
    // Without an allocation the three fields still stand, so serializedSize covers the skipped
    // elements and a container finds the part that follows.
    if (capacity > 0 && uint64_t(capacity) * uint64_t(elementSize_) <= largestLoadedBytes) {
        // calloc also zeroes the elements between length and capacity.
        data = static_cast<uint8_t*>(std::calloc(size_t(capacity), size_t(elementSize_)));
        if (data != nullptr) copyOrZero(data, buffer + arrayHeaderSize, serializedSize() - arrayHeaderSize);
    }
    return results::ok;
}

int32_t ArrayBuffer::reallocate(int32_t count, bool keep) {
    if (count <= 0) {
        release();
        return results::ok;
    }
    uint64_t bytes = uint64_t(count) * uint64_t(elementSize_);
    if (bytes > largestSerializedSize) return results::outOfMemory;
    if (keep && data != nullptr) {
        // The result goes to a separate pointer because a failed realloc leaves the old block
        // valid and still owned by data.
        auto* grown = static_cast<uint8_t*>(std::realloc(data, size_t(bytes)));
        if (grown == nullptr) return results::outOfMemory;
        uint64_t kept = uint64_t(capacity) * uint64_t(elementSize_);
        // realloc leaves added bytes undefined. Growing 4-byte elements from 2 to 5 clears bytes 8
        // to 19; capacity still holds the old count here.
        if (bytes > kept) std::memset(grown + kept, 0, size_t(bytes - kept));
        data = grown;
    } else {
        std::free(data);
        data = static_cast<uint8_t*>(std::calloc(size_t(count), size_t(elementSize_)));
        if (data == nullptr) {
            // The old block is already freed, so the array must read as empty.
            length = capacity = 0;
            return results::outOfMemory;
        }
    }
    capacity = count;
    return results::ok;
}

// ---- BufferField

BufferField::BufferField() {
    buffer.growStep = 1;
    buffer.release();
}

int32_t BufferField::serialize(bool store, uint8_t* bytes, uint32_t size, int32_t* sizeSum, bool sizeOnly) {
    return buffer.serialize(store, bytes, size, sizeSum, sizeOnly);
}

// text must not point into this field's own buffer, which is freed before the copy.
int32_t BufferField::setText(const char* text) {
    if (text == nullptr || *text == '\0') {
        buffer.release();
        return results::ok;
    }
    // The terminator counts towards length, so "abc" is stored with length 4.
    int32_t size = int32_t(std::strlen(text) + 1);
    int32_t result = buffer.reallocate(size, false);
    if (result < 0) return result;
    std::memcpy(buffer.data, text, size_t(size));
    buffer.length = size;
    return results::ok;
}

const char* BufferField::text() const {
    // Loaded bytes may lack a terminator, so one is searched for within length before the data is
    // handed out as a C string.
    bool terminated = buffer.data != nullptr && buffer.capacity > 0 && buffer.length > 0 &&
                      std::memchr(buffer.data, 0, size_t(buffer.length)) != nullptr;
    return terminated ? reinterpret_cast<const char*>(buffer.data) : "";
}

// ---- Image

Image::~Image() { std::free(pixels); }

uint64_t Image::pixelBytes() const {
    if (width < 0 || height < 0 || bytesPerPixel < 0) return 0;
    uint64_t area = uint64_t(width) * uint64_t(height);
    // Width times height fits in 64 bits, but the third factor may overflow. The result then
    // saturates, which puts it above the limits that the callers test.
    if (area != 0 && uint64_t(bytesPerPixel) > UINT64_MAX / area) return UINT64_MAX;
    return area * uint64_t(bytesPerPixel);
}

// Forgets the texture name without any OpenGL call, so a texture that should be freed needs
// RenderDevice::deleteTexture first. The name field is kept.
void Image::reset() {
    textureName = 0;
    needsUpload = true;
    width = height = bytesPerPixel = 0;
    std::free(pixels);
    pixels = nullptr;
}

int32_t Image::serialize(bool store, uint8_t* buffer, uint32_t size, int32_t* sizeSum, bool sizeOnly) {
    if (!store && !sizeOnly) return load(buffer, size, sizeSum);
    uint64_t pixelCount = pixelBytes();
    if (pixelCount > largestSerializedSize) return results::invalidArgument;  // as the load refuses it
    uint64_t total = imageHeaderSize + name.buffer.serializedSize() + pixelCount;
    if (!sizeOnly) {
        if (buffer == nullptr || total > size) return results::invalidArgument;
        int32_t result = name.serialize(true, buffer + imageHeaderSize, size - imageHeaderSize, nullptr, false);
        if (result < 0) return result;
        buffer[0] = imageTag;
        buffer[1] = uint8_t(imageVersion);
        writeInt32(buffer + 2, width);
        writeInt32(buffer + 6, height);
        writeInt32(buffer + 10, bytesPerPixel);
        // The pixels follow the name directly: with the name "abc" they start at 14 + 12 + 4 = 30.
        copyOrZero(buffer + (total - pixelCount), pixels, pixelCount);
    }
    addSize(sizeSum, total);
    return results::ok;
}

int32_t Image::load(uint8_t* buffer, uint32_t size, int32_t* sizeSum) {
    if (buffer == nullptr || size < 2) return results::invalidArgument;
    if (buffer[0] != imageTag) return results::failed;
    reset();
    // Only a version above the current one is refused; the byte is compared as signed.
    int32_t result = int8_t(buffer[1]) > imageVersion ? results::failed : loadFields(buffer, size);
    if (result < 0) {
        // Loading may have stopped halfway, so the fields are cleared again; reset leaves the name
        // alone, hence the separate release.
        reset();
        name.buffer.release();
        return result;
    }
    addSize(sizeSum, imageHeaderSize + name.buffer.serializedSize() + pixelBytes());
    return results::ok;
}

int32_t Image::loadFields(uint8_t* buffer, uint32_t size) {
    if (size < imageHeaderSize) return results::invalidArgument;
    // The name has a variable length and comes before the pixels, so it must be loaded before
    // their offset is known.
    int32_t result = name.serialize(false, buffer + imageHeaderSize, size - imageHeaderSize, nullptr, false);
    if (result < 0) return result;
    width = readInt32(buffer + 2);
    height = readInt32(buffer + 6);
    bytesPerPixel = readInt32(buffer + 10);
    uint64_t offset = imageHeaderSize + name.buffer.serializedSize();
    uint64_t count = pixelBytes();
    // pixelBytes returns 0 for negative dimensions, so the signs need their own test. The loaded
    // name lies within size, which keeps size - offset from wrapping.
    if (width < 0 || height < 0 || bytesPerPixel < 0 || count > largestSerializedSize || count > size - offset)
        return results::invalidArgument;
    if (count > largestLoadedBytes) return results::outOfMemory;
    if (count == 0) return results::ok;
    pixels = static_cast<uint8_t*>(std::malloc(size_t(count)));
    if (pixels == nullptr) return results::outOfMemory;
    std::memcpy(pixels, buffer + offset, size_t(count));
    return results::ok;
}

// ---- Mesh

void Mesh::clear() {
    primitiveKind = arrayFlags = 0;
    std::memset(parameters, 0, sizeof parameters);
    for (ArrayBuffer* array : arrays) array->release();
}

uint64_t Mesh::serializedSize() const {
    uint64_t total = meshHeaderSize;
    for (const ArrayBuffer* array : arrays) total += array->serializedSize();
    return total;
}

int32_t Mesh::serialize(bool store, uint8_t* buffer, uint32_t size, int32_t* sizeSum, bool sizeOnly) {
    if (!sizeOnly) {
        int32_t result = transfer(store, buffer, size);
        if (result < 0) return result;
    }
    addSize(sizeSum, serializedSize());
    return results::ok;
}

// One walk serves both directions. A load clears the mesh before checking its input, so even a
// null buffer leaves it empty.
int32_t Mesh::transfer(bool store, uint8_t* buffer, uint32_t size) {
    if (!store) clear();
    if (buffer == nullptr || size < meshHeaderSize || (store && serializedSize() > size))
        return results::invalidArgument;
    if (store) {
        writeInt32(buffer, primitiveKind);
        writeInt32(buffer + 4, arrayFlags);
        // The two integers and 22 parameter words fill the header exactly: 8 + 88 = 96 bytes.
        std::memcpy(buffer + 8, parameters, sizeof parameters);
    } else {
        primitiveKind = readInt32(buffer);
        arrayFlags = readInt32(buffer + 4);
        std::memcpy(parameters, buffer + 8, sizeof parameters);
    }
    uint64_t offset = meshHeaderSize;
    // The order of arrays is the stored order, so rearranging it would make existing data load
    // into the wrong arrays.
    for (ArrayBuffer* array : arrays) {
        int32_t result = array->serialize(store, buffer + offset, uint32_t(size - offset), nullptr, false);
        if (result < 0) {
            if (!store) clear();
            return result;
        }
        // On a load this size is known only once the array has been read. Nine floats of vertices
        // move the offset from 96 to 96 + 12 + 36 = 144.
        offset += array->serializedSize();
    }
    return results::ok;
}
