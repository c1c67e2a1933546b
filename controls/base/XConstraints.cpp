/*
 * Copies the eight bounds through one helper shared by construction and assignment, so a new bound
 * has to be added there.
 */
#include "controls/base/XConstraints.h"

// The base part starts fresh here, whereas Assign copies it from the other object.
XConstraints::XConstraints(const XConstraints& other) : XEntity()
{
    this->CopyBounds(other);
}

XConstraints& XConstraints::operator=(const XConstraints& other)
{
    this->Assign(other);
    return *this;
}

void XConstraints::Assign(const XConstraints& other)
{
    if (&other == this)
        return;
    XEntity::operator=(other);
    this->CopyBounds(other);
}

void XConstraints::CopyBounds(const XConstraints& other)
{
    this->max_left = other.max_left;
    this->max_top = other.max_top;
    this->min_left = other.min_left;
    this->min_top = other.min_top;
    this->max_height = other.max_height;
    this->max_width = other.max_width;
    this->min_height = other.min_height;
    this->min_width = other.min_width;
}
