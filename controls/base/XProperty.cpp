#include "controls/base/XProperty.h"

XProperty::XProperty(XControl* x_owner, std::string x_data_type, std::string x_name, std::string x_value,
                     std::string x_value_list)
    : owner(x_owner), data_type(std::move(x_data_type)), name(std::move(x_name)), value(std::move(x_value)),
      value_list(std::move(x_value_list))
{}
