/*
 * Keeps the texts in one heap block, which a copy duplicates, so no two records share it.
 */
#include "core/XTypeInfo.h"

#include <utility>

XTypeInfo::XTypeInfo(std::string x_name, std::string x_type, std::string x_function, std::string x_class)
{
    if (x_name.empty() && x_type.empty() && x_function.empty() && x_class.empty())
        return;
    // One non-empty text is enough: given only x_type, the block holds three empty texts beside
    // it.
    this->texts =
        std::make_unique<Texts>(Texts{std::move(x_name), std::move(x_type), std::move(x_function), std::move(x_class)});
}

XTypeInfo::XTypeInfo(const XTypeInfo& other) : texts(other.texts ? std::make_unique<Texts>(*other.texts) : nullptr) {}

XTypeInfo& XTypeInfo::operator=(const XTypeInfo& other)
{
    // The new block is complete before the old one goes, so this test only spares a
    // self-assignment the copying.
    if (this != &other)
        this->texts = other.texts ? std::make_unique<Texts>(*other.texts) : nullptr;
    return *this;
}

std::string XTypeInfo::GetField(const std::string& key) const
{
    if (!this->texts)
        return {};
    if (key == "Name")
        return this->texts->name;
    if (key == "Type")
        return this->texts->type;
    if (key == "Function")
        return this->texts->function;
    if (key == "Class")
        return this->texts->class_name;
    return {};
}
