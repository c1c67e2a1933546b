/*
 * Defines the constructor and destructor, both defaulted, outside the class.
 */
#include "core/XCustomDatabase.h"

XCustomDatabase::XCustomDatabase() = default;
XCustomDatabase::~XCustomDatabase() = default;
