// Root of every framework object: the identity record, the changed and
// deferred flags of the update protocol, and (class-wide) the one graphic
// device, which lives exactly while at least one XObject lives.
#pragma once

#include "core/XTypeInfo.h"

#include <cstdint>
#include <string>

class XGraphicDevice;

class XObject {
public:
    // The first object constructed creates the graphic device through the
    // installed factory (core/GraphicDeviceFactory.h) and raises the
    // missing-device error when the factory yields none.
    XObject();
    // Used only by the environment object, which carries a filled record.
    explicit XObject(XTypeInfo x_type_info);
    // A copy is a new object: it counts itself and takes the record and
    // flags of the original.
    XObject(const XObject& other);
    XObject& operator=(const XObject& other);

    // Re-creates derived resources; the root has none.
    virtual bool ReCreate();
    // Sets the changed flag, keeps the argument as the deferred flag and
    // returns it.
    virtual bool MarkChanged(bool deferred);
    // Applies pending changes; the root only clears both flags.
    virtual bool Update();
    // Discards pending changes: clears both flags.
    virtual bool ClearChanged();
    virtual bool IsChanged();
    // Called by the timer manager when a timer targeting this object is due.
    virtual void OnTimer();
    // The last object destroyed deletes the graphic device.
    virtual ~XObject();

    XTypeInfo GetTypeInfo() const;

    // Composes the error message from the identity record and the four
    // texts, appends it to the error list and throws an XException.
    [[noreturn]] void RaiseError(std::string x_name, std::string x_type, std::string x_function, std::string x_error);

    // The shared device; null while none exists.
    static XGraphicDevice* GetGraphicDevice();
    // Live XObjects of every class.
    static int32_t GetInstanceCount();

private:
    void CountAndCreateDevice();

    uint8_t changed = 0;
    uint8_t deferred = 0; // argument of the last MarkChanged
    XTypeInfo type_info;
};

// Does nothing; shutdown calls it once.
void DumpObjectPool(const std::string& path);
