/*
 * Holds one process-wide factory by value, and a null create function is what marks it as not
 * installed.
 */
#include "core/GraphicDeviceFactory.h"

namespace {

GraphicDeviceFactory& InstalledFactory()
{
    static GraphicDeviceFactory factory;
    return factory;
}

} // namespace

void SetGraphicDeviceFactory(const GraphicDeviceFactory& factory)
{
    // Without create, kind and destroy are dropped too.
    InstalledFactory() = factory.create != nullptr ? factory : GraphicDeviceFactory{};
}

void ClearGraphicDeviceFactory()
{
    InstalledFactory() = GraphicDeviceFactory{};
}

bool HasGraphicDeviceFactory()
{
    return InstalledFactory().create != nullptr;
}

const GraphicDeviceFactory& GetGraphicDeviceFactory()
{
    return InstalledFactory();
}
