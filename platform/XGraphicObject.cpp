/*
 * Gives the drawing classes' base its defaulted constructor and destructor.
 */
#include "platform/XGraphicObject.h"

XGraphicObject::XGraphicObject() = default;

XGraphicObject::~XGraphicObject() = default;
