// One value of a record: name, type code and the value as text. The type
// is description only; nothing converts or checks a value by it.
#pragma once

#include "core/BlockPool.h"
#include "core/XObject.h"

#include <cstdint>
#include <memory>
#include <string>

class XDataField;

class XXMLField : public XObject {
public:
    // Made and dropped by the thousand: from the block pool.
    static void* operator new(size_t size) { return block_pool::Allocate(size); }
    static void operator delete(void* block, size_t size) noexcept { block_pool::Free(block, size); }

    XXMLField(std::string x_name, std::string x_value, int32_t x_type);
    ~XXMLField() override;

    const std::string& GetName() const { return this->name; }
    // Renames the field only; the record keeps it under its old name.
    void SetName(std::string x_name) { this->name = std::move(x_name); }
    const std::string& GetValue() const { return this->value; }
    void SetValue(std::string x_value) { this->value = std::move(x_value); }
    int32_t GetType() const { return this->type; }
    void SetType(int32_t x_type) { this->type = x_type; }

    // The field's one client wrapper, made on the first call and owned by
    // the field for its whole life.
    XDataField* GetDataField();

private:
    std::string name;
    int32_t type;
    std::string value;
    std::unique_ptr<XDataField> data_field;
};
