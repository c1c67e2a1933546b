/*
 * Keeps the handlers of a control by event kind and runs them in order. Each Dispatch registers a
 * frame in a list shared by all tables; SetContinue and the destructor stop a dispatch by marking
 * its frame, which Dispatch checks after every handler. Handlers may therefore dispatch further
 * events, bind handlers or delete the table while it is running.
 */
#include "controls/base/EventTable.h"

#include "controls/base/EventHandler.h"

#include <algorithm>

// One Dispatch call under way, living on that call's stack. The stop flag is kept here and not in
// the table, so it can still be read after a handler has deleted the table.
struct EventTable::Frame {
    const EventTable* table;
    bool stopped = false;
};

std::vector<EventTable::Frame*>& EventTable::Running()
{
    static auto* running = new std::vector<Frame*>();
    return *running;
}

EventTable::EventTable() = default;

EventTable::~EventTable()
{
    // A handler deleted the control whose event is being dispatched: that
    // dispatch must end without touching this table again.
    for (Frame* frame : Running())
        if (frame->table == this)
            frame->stopped = true;
    this->Clear();
}

void EventTable::AddHandler(int kind, EventHandler* handler, EventHandler* replaced)
{
    if (handler == nullptr || !this->ValidKind(kind))
        return;
    std::vector<EventHandler*>& list = this->lists[kind];
    auto present = std::find(list.begin(), list.end(), handler);
    if (replaced != nullptr && replaced != handler) {
        // When replaced is not bound to this kind it is left alone, and the handler goes on to the
        // rules below.
        auto old = std::find(list.begin(), list.end(), replaced);
        if (old != list.end()) {
            *old = handler;
            delete replaced;
            return;
        }
    }
    // Only the first record is ever read: a new one takes its place also
    // when the router has forgotten its last binding (its control went),
    // so no record of an earlier event stays in front of it.
    if (handler->IsDataOnly() && handler != replaced) {
        // The new record takes over the old one's position: with a callback A and a record R1
        // bound, adding R2 deletes R1 and leaves A, R2.
        auto data =
            std::find_if(list.begin(), list.end(), [](EventHandler* h) { return h != nullptr && h->IsDataOnly(); });
        if (data != list.end() && *data != handler) {
            delete *data;
            *data = handler;
            return;
        }
    }
    if (present == list.end())
        list.push_back(handler);
}

bool EventTable::Dispatch(int kind)
{
    if (!this->ValidKind(kind))
        return true;
    Frame frame{this};
    Running().push_back(&frame);
    // Takes the frame off on every way out, including an exception from a handler; it uses only
    // the shared list, so the table may be gone by then.
    struct Pop {
        ~Pop() { Running().pop_back(); }
    } pop;
    // Goes by index and asks for the size each time, since a handler may bind another and make the
    // vector reallocate. One appended to this kind meanwhile is called in the same dispatch.
    for (std::size_t i = 0; i < this->lists[kind].size(); ++i) {
        EventHandler* handler = this->lists[kind][i];
        if (handler == nullptr || this->muted[kind] != 0)
            continue;
        handler->Call();
        // Must come before the loop condition reads the lists again, as this table may no longer
        // exist.
        if (frame.stopped)
            return false;
    }
    return true;
}

XObject* EventTable::GetEventData(int kind) const
{
    if (!this->ValidKind(kind))
        return nullptr;
    for (EventHandler* handler : this->lists[kind])
        if (handler != nullptr && handler->IsDataOnly())
            return handler->GetRecord();
    return nullptr;
}

bool EventTable::FirstHandlerRepeats(int kind) const
{
    if (!this->ValidKind(kind) || this->lists[kind].empty())
        return false;
    const EventHandler* first = this->lists[kind].front();
    return first != nullptr && first->Repeats();
}

bool EventTable::IsMuted(int kind) const
{
    return this->ValidKind(kind) && this->muted[kind] != 0;
}

void EventTable::Clear()
{
    for (std::vector<EventHandler*>& list : this->lists) {
        std::vector<EventHandler*> doomed;
        // Empties the list before deleting, so code reached from a handler's destructor finds no
        // deleted handlers in it.
        doomed.swap(list);
        for (EventHandler* handler : doomed)
            delete handler;
    }
}

bool EventTable::Holds(const EventHandler* handler) const
{
    for (const std::vector<EventHandler*>& list : this->lists)
        if (std::find(list.begin(), list.end(), handler) != list.end())
            return true;
    return false;
}

void EventTable::SetContinue(bool flag)
{
    if (flag)
        return;
    for (Frame* frame : Running())
        frame->stopped = true;
}

int EventTable::RunningDispatches()
{
    return static_cast<int>(Running().size());
}
