/*
 * Takes both texts by value and moves them into the record.
 */
#include "core/XPathInfo.h"

#include <utility>

XPathInfo::XPathInfo(std::string x_alias, std::string x_path, int32_t x_path_type)
    : alias(std::move(x_alias)), path(std::move(x_path)), path_type(x_path_type)
{}
