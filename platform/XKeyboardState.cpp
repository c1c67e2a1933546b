/*
 * Keeps two views of one keyboard poll: a table of key states, walked with a cursor, and the
 * ordered strokes with the key spans from before them. WasKeyDownAt answers from strokes and
 * spans, never from the table, so SetStrokes and SetKeysBefore must have run before it is asked.
 */
#include "platform/XKeyboardState.h"

#include <algorithm>

XKeyboardState::XKeyboardState(XObject* x_owner)
    : owner(x_owner), table(std::make_unique<ObjectMap<int32_t, int32_t>>(true))
{}

void XKeyboardState::SetKeyState(int32_t key_code, int32_t state)
{
    if (!this->table || this->table->Contains(key_code))
        return;
    auto value = std::make_unique<int32_t>(state);
    // The table takes the value over when Add succeeds; a refused value is still freed here.
    if (this->table->Add(key_code, value.get()))
        value.release();
}

int32_t XKeyboardState::GetKeyState(int32_t key_code) const
{
    if (!this->table)
        return 2;
    const int32_t* state = this->table->Peek(key_code);
    if (state == nullptr || (*state != 0 && *state != 1))
        return 2;
    return *state;
}

int32_t XKeyboardState::NextKey(bool restart)
{
    if (!this->table)
        return -1;
    // The cursor belongs to the table, so two walks at once would move each other's place.
    auto& cursor = this->table->GetCursor();
    if (restart)
        cursor.First();
    else
        cursor.Next();
    return cursor.AtEnd() ? 0 : cursor.CurrentKey();
}

bool XKeyboardState::WasKeyDownAt(int32_t key_code, std::uint64_t serial) const
{
    // The key's last stroke of the poll before it tells; without one, its
    // first after it (a release of a press before); without any, its last
    // press and release before the poll.
    auto of_key = [key_code](const KeyStroke& x_stroke) {
        return x_stroke.kind != StrokeKind::pointer && x_stroke.key_code == key_code;
    };
    for (auto it = this->strokes.rbegin(); it != this->strokes.rend(); ++it)
        if (it->serial < serial && of_key(*it))
            return it->kind == StrokeKind::press;
    // A press at 5 released at 12 answers true for serial 10, since 5 < 10.
    for (const KeyStroke& stroke : this->strokes)
        if (stroke.serial > serial && of_key(stroke))
            return stroke.kind == StrokeKind::release && stroke.pressed < serial;
    for (const KeySpan& span : this->keys_before)
        if (span.key_code == key_code)
            return span.pressed < serial && (span.released == 0 || serial < span.released);
    return false;
}

void XKeyboardState::SetStrokes(std::vector<KeyStroke> all, std::size_t begin, std::size_t end)
{
    this->strokes = std::move(all);
    // The end is clamped before the begin, so begin <= end <= size holds and Run can cut its span:
    // with 4 strokes, 6 and 9 both become 4, an empty run.
    this->run_end = std::min(end, this->strokes.size());
    this->run_begin = std::min(begin, this->run_end);
}

std::span<const KeyStroke> XKeyboardState::Run() const
{
    return std::span<const KeyStroke>(this->strokes).subspan(this->run_begin, this->run_end - this->run_begin);
}
