#pragma once
// This test program's operator new, which fails on request: while armed, every
// allocation of exactly the size given throws std::bad_alloc (and so the
// nothrow form gives null), as it would when memory runs out.

#include <cstddef>

class FailingAllocations {
public:
    explicit FailingAllocations(size_t size);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};
