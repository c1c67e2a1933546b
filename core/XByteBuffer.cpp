/*
 * Grows by moving to a larger block, never in place, so pointers from GetData go stale when
 * Reserve grows.
 */
#include "core/XByteBuffer.h"

#include <cstring>

XByteBuffer::XByteBuffer(uint32_t x_capacity)
{
    Reserve(x_capacity);
}

void XByteBuffer::Reserve(uint32_t size)
{
    if (size <= this->capacity)
        return;
    // Allocated before the old block is released, so a throw leaves the buffer as it was.
    std::unique_ptr<uint8_t[]> grown(new uint8_t[size]);
    if (this->capacity != 0)
        std::memcpy(grown.get(), this->data.get(), this->capacity);
    this->data = std::move(grown);
    this->capacity = size;
}

void XByteBuffer::Free()
{
    this->data.reset();
    this->capacity = 0;
}
