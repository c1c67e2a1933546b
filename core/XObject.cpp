/*
 * Counts the live framework objects and ties the one graphic device to that count. Each
 * constructor goes through CountAndCreateDevice, which makes the device when the count leaves
 * zero, and the destructor gives it back when the count returns there. The changed and deferred
 * flags belong to each object; assignment copies them but leaves the count alone. The count and
 * device are plain globals without a lock, so objects must not be constructed or destroyed on
 * several threads at once.
 */
#include "core/XObject.h"

#include "core/GraphicDeviceFactory.h"
#include "core/XException.h"

#include <utility>

namespace {

int32_t instance_count = 0;
XGraphicDevice* graphic_device = nullptr;          // owned by the class
void (*destroy_device)(XGraphicDevice*) = nullptr; // from the factory that made it

} // namespace

XObject::XObject()
{
    CountAndCreateDevice();
}

XObject::XObject(XTypeInfo x_type_info)
{
    CountAndCreateDevice();
    this->type_info = std::move(x_type_info);
}

XObject::XObject(const XObject& other) : changed(other.changed), deferred(other.deferred), type_info(other.type_info)
{
    CountAndCreateDevice();
}

XObject& XObject::operator=(const XObject& other)
{
    this->changed = other.changed;
    this->deferred = other.deferred;
    this->type_info = other.type_info;
    return *this;
}

void XObject::CountAndCreateDevice()
{
    if (instance_count != 0) {
        ++instance_count;
        return;
    }
    // The count is raised before the factory runs, so an XObject constructed inside create takes
    // the branch above and does not start a second device.
    instance_count = 1;
    const GraphicDeviceFactory& factory = GetGraphicDeviceFactory();
    // A factory without create is no error: the count stays at 1 with no device, and later objects
    // do not ask again until the count has fallen back to zero.
    if (factory.create == nullptr)
        return;
    int32_t kind = factory.kind != nullptr ? factory.kind() : 2;
    try {
        graphic_device = factory.create(kind);
    } catch (...) {
        graphic_device = nullptr; // a failed allocation counts as no device
    }
    if (graphic_device != nullptr) {
        destroy_device = factory.destroy;
        return;
    }
    // The object is not constructed, so its destructor will not run: undo
    // the count here so the next object tries again.
    instance_count = 0;
    RaiseError("\\XObject::graphic_device", "\\XGraphicDevice*", "XObject::XObject(XTypeInfo x_type_info)",
               "Ptr is null!!!");
}

XObject::~XObject()
{
    --instance_count;
    if (instance_count == 0 && graphic_device != nullptr) {
        // The global is cleared before the device goes, so GetGraphicDevice already returns null
        // while destroy_device runs.
        XGraphicDevice* device = std::exchange(graphic_device, nullptr);
        if (destroy_device != nullptr)
            destroy_device(device);
        destroy_device = nullptr;
    }
}

bool XObject::ReCreate()
{
    return true;
}

bool XObject::MarkChanged(bool x_deferred)
{
    this->changed = 1;
    this->deferred = x_deferred ? 1 : 0;
    return x_deferred;
}

bool XObject::Update()
{
    this->changed = 0;
    this->deferred = 0;
    return true;
}

bool XObject::ClearChanged()
{
    this->changed = 0;
    this->deferred = 0;
    return true;
}

bool XObject::IsChanged()
{
    return this->changed != 0;
}

void XObject::OnTimer() {}

XTypeInfo XObject::GetTypeInfo() const
{
    return this->type_info;
}

void XObject::RaiseError(std::string x_name, std::string x_type, std::string x_function, std::string x_error)
{
    XTypeInfo info = GetTypeInfo();
    std::string location = info.GetField("Function") + x_function;
    std::string message = "[Name]:" + info.GetField("Name") + x_name + "\n" + "[Type]:" + info.GetField("Type") +
                          x_type + "\n" + "[Error]:\\\\" + x_error;
    XException recorded(XErrorRecord(std::move(message), std::move(location)));
    throw recorded;
}

XGraphicDevice* XObject::GetGraphicDevice()
{
    return graphic_device;
}

int32_t XObject::GetInstanceCount()
{
    return instance_count;
}

void DumpObjectPool(const std::string&) {}
