/*
 * Forwards a client's reads and writes of name, value and type to one XXMLField. The wrapper
 * deletes that field only while its ownership flag is set, which lasts from construction to the
 * first Attach.
 */
#include "core/XDataField.h"

#include "core/XXMLField.h"

#include <utility>

XDataField::XDataField(std::string x_name, std::string x_value, int32_t x_type)
    : field(new XXMLField(std::move(x_name), std::move(x_value), x_type))
{}

XDataField::~XDataField()
{
    if (this->owns_field)
        delete this->field;
}

std::string XDataField::GetName() const
{
    return this->field != nullptr ? this->field->GetName() : std::string();
}

std::string XDataField::GetValue() const
{
    return this->field != nullptr ? this->field->GetValue() : std::string();
}

int32_t XDataField::GetType() const
{
    return this->field != nullptr ? this->field->GetType() : 0;
}

void XDataField::SetName(std::string x_name)
{
    if (this->field != nullptr)
        this->field->SetName(std::move(x_name));
}

void XDataField::SetValue(std::string x_value)
{
    if (this->field != nullptr)
        this->field->SetValue(std::move(x_value));
}

void XDataField::SetType(int32_t x_type)
{
    if (this->field != nullptr)
        this->field->SetType(x_type);
}

void XDataField::Attach(XXMLField* x_field)
{
    // Once the flag is 0, a further Attach merely replaces the pointer and leaves the previous
    // field alone.
    if (this->owns_field)
        delete this->field;
    this->field = x_field;
    this->owns_field = 0;
}
