// Each control's 19 event kinds, each with its handlers in binding order.
// The table owns its handlers. A reset of the input state stops every
// dispatch running at that moment after its current handler; a reset made
// outside any dispatch stops nothing later on.
#pragma once

#include "core/XEntity.h"

#include <array>
#include <cstdint>
#include <vector>

class EventHandler;

class EventTable : public XEntity {
public:
    static constexpr int kind_count = 19;

    EventTable();
    ~EventTable() override;
    EventTable(const EventTable&) = delete;
    EventTable& operator=(const EventTable&) = delete;

    // Binds a handler (ignored when null). With replaced set and present,
    // replaced is deleted and the handler takes its place; otherwise a
    // data-only handler takes the place of the first data-only one; else the
    // handler is appended unless already present.
    void AddHandler(int kind, EventHandler* handler, EventHandler* replaced);

    // Calls the kind's handlers in order. False when a reset of the input
    // state (or the destruction of this table) stopped the dispatch; the
    // table is not touched again after such a stop.
    bool Dispatch(int kind);

    // The record of the first data-only handler of the kind, or null.
    XObject* GetEventData(int kind) const;
    bool FirstHandlerRepeats(int kind) const;
    bool IsMuted(int kind) const;
    // Deletes every handler of every kind.
    void Clear();
    // True when the handler is bound to some kind of this table.
    bool Holds(const EventHandler* handler) const;

    // false asks every dispatch under way to stop after its current
    // handler; true changes nothing (there is no pending state to clear).
    static void SetContinue(bool flag);
    // The number of dispatches under way (nested ones count each).
    static int RunningDispatches();

private:
    struct Frame;
    bool ValidKind(int kind) const { return kind >= 0 && kind < kind_count; }

    std::array<std::vector<EventHandler*>, kind_count> lists; // owned handlers
    std::array<std::uint8_t, kind_count> muted{};

    // The dispatches under way, innermost last; never destroyed, so a table
    // destroyed during static destruction still finds it.
    static std::vector<Frame*>& Running();
};
