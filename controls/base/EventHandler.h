// One handler bound to an event kind of a control: a plain function with
// a context pointer, or a data-only entry that carries the record of the
// event being delivered (pointer position, movement, key states).
#pragma once

#include "core/XEntity.h"

#include <cstdint>

class EventHandler : public XEntity {
public:
    using Function = void (*)(void*);

    // Mode 1 makes a data-only handler: the second argument becomes the
    // record and the first is ignored. Any other mode makes a callable
    // handler with the function, its context and the repeat flag.
    EventHandler(Function x_function, void* x_context, std::uint8_t x_mode = 0, std::uint8_t x_repeat = 0);
    // A data-only handler carrying the record (mode 1); with owned set it
    // deletes the record with itself, so the record lives exactly as long
    // as it is bound.
    explicit EventHandler(XObject* x_record, bool x_owned = false);

    // The context is never touched, the record only when owned.
    ~EventHandler() override;

    XObject* GetRecord() const { return this->record; }
    bool IsDataOnly() const { return this->data_only != 0; }
    bool Repeats() const { return this->repeat != 0; }

    // Calls the function with its context; data-only handlers do nothing.
    void Call() const;

private:
    XObject* record = nullptr; // owned when `owned` is set
    Function function = nullptr;
    void* context = nullptr; // not owned
    std::uint8_t data_only = 0;
    std::uint8_t repeat = 0;
    bool owned = false;
};
