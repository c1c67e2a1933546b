// How the first framework object gets the process's graphic device without
// core knowing the device classes. The platform installs a factory at
// start-up (and tests install stubs); core only calls through it.
//
// - No factory installed (core-only tests, tools): the first XObject
//   creates no device and raises nothing; GetGraphicDevice stays null.
// - A factory installed: the first XObject asks it for a device of the
//   kind its `kind` function names (2 when it has none). When that yields
//   no device (an unknown kind, or the allocation failed), the XObject
//   constructor raises the framework error for the missing device and the
//   object is not constructed.
// - The last XObject destroyed hands the device back to the `destroy`
//   function of the factory that created it, even if the factory has been
//   replaced or removed meanwhile.
#pragma once

#include <cstdint>

class XGraphicDevice;

struct GraphicDeviceFactory {
    // The configured device kind (XEnvironment::GetDeviceType); may be null.
    int32_t (*kind)() = nullptr;
    // A new device of the kind (1 GDI, 2 DirectDraw, 3 Direct3D) or null.
    XGraphicDevice* (*create)(int32_t kind) = nullptr;
    // Deletes a device that `create` returned (through its virtual destructor).
    void (*destroy)(XGraphicDevice* device) = nullptr;
};

// Installs the factory used by later first objects; a factory without a
// create function counts as none.
void SetGraphicDeviceFactory(const GraphicDeviceFactory& factory);
void ClearGraphicDeviceFactory();
bool HasGraphicDeviceFactory();
// The installed factory; all members null when none is installed.
const GraphicDeviceFactory& GetGraphicDeviceFactory();
