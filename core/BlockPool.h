// Blocks for the store's many small objects (fields, records, the nodes
// of their maps and their short lists): a read of a data file makes and
// drops thousands of them, which the general allocator serves slowly once
// they outnumber its caches. Freed blocks go on a list per size of the
// thread that frees them and are handed out again; the memory is never
// given back. Under the address sanitizer every block comes from the
// general allocator, so its checks still see each one.
#pragma once

#include <cstddef>
#include <new>

namespace block_pool {

// A block of at least the size; sizes above 256 bytes come from the
// general allocator.
void* Allocate(size_t size);
// Takes back a block that Allocate gave for the same size; null does
// nothing.
void Free(void* block, size_t size) noexcept;

// For standard containers: the nodes of node containers and the small
// arrays of vectors from the pool, larger arrays from the general
// allocator.
template <typename T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <typename U>
    Allocator(const Allocator<U>&) noexcept
    {}
    T* allocate(size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* block, size_t n) noexcept { Free(block, n * sizeof(T)); }
    template <typename U>
    bool operator==(const Allocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace block_pool
