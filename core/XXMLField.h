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
    // A field whose name is the text another object keeps (the record's
    // key), until SetName gives it one of its own. The text must outlive
    // the field or be handed over with RebindName.
    XXMLField(const std::string* x_shared_name, std::string x_value, int32_t x_type);
    ~XXMLField() override;
    XXMLField(const XXMLField&) = delete;
    XXMLField& operator=(const XXMLField&) = delete;

    const std::string& GetName() const { return *this->name; }
    // Renames the field only; the record keeps it under its old name.
    void SetName(std::string x_name)
    {
        this->own_name = std::move(x_name);
        this->name = &this->own_name;
    }
    const std::string& GetValue() const { return this->value; }
    void SetValue(std::string x_value) { this->value = std::move(x_value); }
    int32_t GetType() const { return this->type; }
    void SetType(int32_t x_type) { this->type = x_type; }

    // True while the field's name is the shared text.
    bool SharesName(const std::string* x_shared_name) const { return this->name == x_shared_name; }
    // Moves a field that shares the text to the other, equal text.
    void RebindName(const std::string* x_from, const std::string* x_to)
    {
        if (this->name == x_from)
            this->name = x_to;
    }

    // The field's one client wrapper, made on the first call and owned by
    // the field for its whole life.
    XDataField* GetDataField();

private:
    const std::string* name; // own_name, or the shared text
    std::string own_name;
    int32_t type;
    std::string value;
    std::unique_ptr<XDataField> data_field;
};
