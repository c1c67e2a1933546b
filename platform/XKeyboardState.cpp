#include "platform/XKeyboardState.h"

XKeyboardState::XKeyboardState(XObject* x_owner)
    : owner(x_owner), table(std::make_unique<ObjectMap<int32_t, int32_t>>(true))
{}

void XKeyboardState::SetKeyState(int32_t key_code, int32_t state)
{
    if (!this->table || this->table->Contains(key_code))
        return;
    auto value = std::make_unique<int32_t>(state);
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
    auto& cursor = this->table->GetCursor();
    if (restart)
        cursor.First();
    else
        cursor.Next();
    return cursor.AtEnd() ? 0 : cursor.CurrentKey();
}
