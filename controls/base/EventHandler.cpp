/*
 * Holds either a callback with its context or a record to be read, the constructor used and its
 * mode deciding which.
 */
#include "controls/base/EventHandler.h"

EventHandler::EventHandler(Function x_function, void* x_context, std::uint8_t x_mode, std::uint8_t x_repeat)
{
    if (x_mode == 1) {
        // The cast from void* adjusts nothing, so the caller must have passed an XObject* as the
        // context.
        this->record = static_cast<XObject*>(x_context);
        this->data_only = 1;
        return;
    }
    this->function = x_function;
    this->context = x_context;
    this->repeat = x_repeat;
}

void EventHandler::Call() const
{
    if (this->function != nullptr)
        this->function(this->context);
}

EventHandler::EventHandler(XObject* x_record, bool x_owned) : record(x_record), data_only(1), owned(x_owned) {}

EventHandler::~EventHandler()
{
    if (this->owned)
        delete this->record;
}
