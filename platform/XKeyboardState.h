// The router's table of key states for one frame, handed to a control's
// key events: key code -> 0 held this frame, 1 released this frame; a key
// not in the table reads 2.
#pragma once

#include "core/ObjectMap.h"
#include "core/XSimpleObject.h"

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

// One press, release or pointer event of a keyboard poll. A key carries
// the modifiers and locks as they stood at its press: that press decides
// its character, whenever it is let go.
enum class StrokeKind { press, release, pointer };
struct KeyStroke {
    StrokeKind kind = StrokeKind::press;
    int32_t key_code = 0; // 0 for the pointer
    // Counts every stroke of every poll: the order of two strokes.
    std::uint64_t serial = 0;
    // The serial of the key's press (for a press its own).
    std::uint64_t pressed = 0;
    bool shift = false;
    bool ctrl = false;
    bool caps_lock = false;
    bool num_lock = false;
};
// A key's last press and, once let go, its release (0 while held).
struct KeySpan {
    int32_t key_code = 0;
    std::uint64_t pressed = 0;
    std::uint64_t released = 0;
};

class XKeyboardState : public XSimpleObject {
public:
    explicit XKeyboardState(XObject* x_owner);

    // Adds the key; a key already present keeps its first state.
    void SetKeyState(int32_t key_code, int32_t state);
    // 0 held, 1 released, 2 absent (stored values other than 0 and 1 read 2).
    int32_t GetKeyState(int32_t key_code) const;
    // Restart: the first key; otherwise the next one. 0 past the last key.
    int32_t NextKey(bool restart);
    XObject* GetOwner() const { return this->owner; }

    // The poll's strokes in the order they came, and the run of them this
    // event hands on (all of them unless set).
    void SetStrokes(std::vector<KeyStroke> all, std::size_t run_begin, std::size_t run_end);
    std::span<const KeyStroke> Run() const;
    const std::vector<KeyStroke>& Strokes() const { return this->strokes; }
    // Every key pressed so far, as it stood before the poll's first stroke.
    void SetKeysBefore(std::vector<KeySpan> keys) { this->keys_before = std::move(keys); }
    // Whether the key was held just before the stroke `serial` (one of
    // this poll's or of an earlier one).
    bool WasKeyDownAt(int32_t key_code, std::uint64_t serial) const;
    // The keyboard poll the record was made of.
    void SetPoll(std::uint64_t x_poll) { this->poll = x_poll; }
    std::uint64_t GetPoll() const { return this->poll; }

private:
    XObject* owner; // not owned
    std::unique_ptr<ObjectMap<int32_t, int32_t>> table;
    std::vector<KeyStroke> strokes;
    std::size_t run_begin = 0;
    std::size_t run_end = 0;
    std::vector<KeySpan> keys_before;
    std::uint64_t poll = 0;
};
