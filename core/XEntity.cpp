/*
 * Passes type information to XObject and gives the three hooks empty bodies.
 */
#include "core/XEntity.h"

#include <utility>

XEntity::XEntity(XTypeInfo x_type_info) : XObject(std::move(x_type_info)) {}

void XEntity::ReservedHook1(int32_t) {}

void XEntity::ReservedHook2(int32_t) {}

void XEntity::ReservedHook3(int32_t) {}
