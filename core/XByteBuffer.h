// A growable block of bytes, for reading whole files.
#pragma once

#include <cstdint>
#include <memory>

class XByteBuffer {
public:
    // Allocates the capacity (nothing for 0); throws std::bad_alloc.
    explicit XByteBuffer(uint32_t x_capacity);

    // Grows to the size, keeping the contents; a buffer already as large
    // stays as it is. Throws std::bad_alloc.
    void Reserve(uint32_t size);
    void Free();

    uint8_t* GetData() { return this->data.get(); }

private:
    std::unique_ptr<uint8_t[]> data;
    uint32_t capacity = 0;
};
