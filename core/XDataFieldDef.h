// One column of a table's structure: a field name and its type code.
// Clients set the type right after adding the field, before the table is
// prepared; later changes take effect at the next preparation.
#pragma once

#include "core/BlockPool.h"
#include "core/XEntity.h"

#include <cstdint>
#include <string>

class XDataFieldDef : public XEntity {
public:
    // Made by the table for every field read: from the block pool.
    static void* operator new(size_t size) { return block_pool::Allocate(size); }
    static void operator delete(void* block, size_t size) noexcept { block_pool::Free(block, size); }

    explicit XDataFieldDef(std::string x_name);

    const std::string& GetName() const { return this->name; }
    int32_t GetType() const { return this->type; }
    void SetType(int32_t x_type) { this->type = x_type; }

private:
    std::string name;
    int32_t type = 6; // xdtString
};
