/*
 * Replaces the program's global operator new and delete with malloc and free, and makes requests
 * of one exact size throw while a FailingAllocations object lives.
 */
#include "failing_allocations.h"

#include <cstdlib>
#include <new>

namespace {

size_t failingSize = 0;  // 0: nothing fails

}  // namespace

FailingAllocations::FailingAllocations(size_t size) { failingSize = size; }
FailingAllocations::~FailingAllocations() { failingSize = 0; }

void* operator new(size_t size) {
    if (failingSize != 0 && size == failingSize) throw std::bad_alloc();
    // malloc(0) may return null, which would pass for exhausted memory.
    if (void* block = std::malloc(size != 0 ? size : 1)) return block;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return ::operator new(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }
