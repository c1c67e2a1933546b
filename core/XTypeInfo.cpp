#include "core/XTypeInfo.h"

#include <utility>

XTypeInfo::XTypeInfo(std::string x_name, std::string x_type, std::string x_function, std::string x_class)
    : name(std::move(x_name)), type(std::move(x_type)), function(std::move(x_function)),
      class_name(std::move(x_class))
{
}

std::string XTypeInfo::GetField(const std::string& key) const
{
    if (key == "Name")
        return this->name;
    if (key == "Type")
        return this->type;
    if (key == "Function")
        return this->function;
    if (key == "Class")
        return this->class_name;
    return {};
}
