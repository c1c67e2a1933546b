// A client's handle on one field: name, type code and value. Each field
// of the store has exactly one for its whole life.
#pragma once

#include "core/XComponent.h"

#include <cstdint>
#include <string>

class XXMLField;

class XDataField : public XComponent {
public:
    // Creates a field from the three that the wrapper owns until Attach.
    XDataField(std::string x_name, std::string x_value, int32_t x_type);
    ~XDataField() override;

    // Empty texts and type 0 without a field.
    std::string GetName() const;
    std::string GetValue() const;
    int32_t GetType() const;
    // Nothing without a field.
    void SetName(std::string x_name);
    void SetValue(std::string x_value);
    void SetType(int32_t x_type);
    // Stands for the field from now on, without owning it.
    void Attach(XXMLField* x_field);

private:
    XXMLField* field; // owned while owns_field
    uint8_t owns_field = 1;
};
