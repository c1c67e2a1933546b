/*
 * Builds fields with a name of their own or a borrowed one, and their wrapper on demand.
 */
#include "core/XXMLField.h"

#include "core/XDataField.h"

#include <utility>

// Only the address of own_name is taken, since name is initialised before it.
XXMLField::XXMLField(std::string x_name, std::string x_value, int32_t x_type)
    : name(&this->own_name), own_name(std::move(x_name)), type(x_type), value(std::move(x_value))
{}

XXMLField::XXMLField(const std::string* x_shared_name, std::string x_value, int32_t x_type)
    : name(x_shared_name), type(x_type), value(std::move(x_value))
{}

// Stands here because deleting data_field needs the complete XDataField.
XXMLField::~XXMLField() = default;

XDataField* XXMLField::GetDataField()
{
    if (!this->data_field) {
        this->data_field = std::make_unique<XDataField>(*this->name, this->value, this->type);
        this->data_field->Attach(this);
    }
    return this->data_field.get();
}
