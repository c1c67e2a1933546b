/*
 * Builds a column definition from its name; the type stays 6.
 */
#include "core/XDataFieldDef.h"

#include <utility>

XDataFieldDef::XDataFieldDef(std::string x_name) : name(std::move(x_name)) {}
