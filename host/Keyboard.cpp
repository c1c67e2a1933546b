/*
 * Merges two sources into one key table per read: the keys held right now, supplied by the
 * subclass, and the presses and releases noted since the last successful read. Notes gather
 * between reads as bits per key and as an ordered list; a read hands both over and empties them.
 * One process-wide slot holds the current keyboard, and nothing here takes a lock.
 */
#include "host/Keyboard.h"

#include "host/Window.h"

#include <SDL.h>

#include <cstring>

namespace host {
namespace {

constexpr int kNumLockCode = 0x45;
constexpr int kCapsLockCode = 0x3A;

} // namespace

bool Keyboard::IsNumLockOn()
{
    return this->IsToggled(Lock::Num) && !this->IsHeld(kNumLockCode);
}

bool Keyboard::IsCapsLockOn()
{
    return this->IsToggled(Lock::Caps) && !this->IsHeld(kCapsLockCode);
}

bool Keyboard::Read(KeyStates& keys)
{
    // A failed read returns before any note is touched, and the list from the last successful read
    // stays as it was.
    if (!this->ReadHeld(keys))
        return false;
    this->taken.clear();
    if (this->any_noted) {
        // The held bit and the noted bits do not overlap: a key tapped between two reads gives
        // 0x03, one pressed and still down 0x81.
        for (std::size_t k = 0; k < keys.size(); ++k)
            keys[k] |= this->noted[k];
        this->noted.fill(0);
        this->any_noted = false;
        // taken was just cleared, so the swap leaves order empty for the next notes without
        // copying the list.
        this->taken.swap(this->order);
    }
    return true;
}

void Keyboard::NoteKey(int scan_code, bool down)
{
    // Code 0 means no key, as in the pointer notes, so it is refused along with codes outside the
    // table.
    if (scan_code <= 0 || scan_code >= kScanCodeCount)
        return;
    this->noted[static_cast<std::size_t>(scan_code)] |= down ? kKeyPressedSince : kKeyReleasedSince;
    this->any_noted = true;
    if (this->order.size() < kMaxNotes)
        this->order.push_back({scan_code, down});
}

void Keyboard::NotePointer()
{
    if (!this->order.empty() && this->order.back().pointer)
        return;
    this->any_noted = true;
    if (this->order.size() < kMaxNotes)
        this->order.push_back({0, false, true});
}

bool SdlKeyboard::ReadHeld(KeyStates& keys)
{
    // Keys belong to the window only while it has the keyboard focus.
    if (!Window::Get().HasKeyboardFocus())
        return false;
    int count = 0;
    const Uint8* sdl_keys = SDL_GetKeyboardState(&count);
    if (sdl_keys == nullptr)
        return false;
    keys.fill(0);
    // Most frames no key is held: one compare instead of the walk.
    static const Uint8 none[SDL_NUM_SCANCODES] = {};
    // The count check keeps memcmp inside none; a longer SDL table goes straight to the walk.
    if (count <= SDL_NUM_SCANCODES && std::memcmp(sdl_keys, none, static_cast<std::size_t>(count)) == 0)
        return true;
    for (int s = 0; s < count; ++s) {
        if (sdl_keys[s] == 0)
            continue;
        int code = ScanCodeFromSdl(s);
        if (code != 0)
            keys[static_cast<std::size_t>(code)] = kKeyHeld;
    }
    return true;
}

bool SdlKeyboard::IsToggled(Lock lock)
{
    SDL_Keymod mods = SDL_GetModState();
    return (mods & (lock == Lock::Num ? KMOD_NUM : KMOD_CAPS)) != 0;
}

bool SdlKeyboard::IsHeld(int scan_code)
{
    int count = 0;
    const Uint8* sdl_keys = SDL_GetKeyboardState(&count);
    if (sdl_keys == nullptr)
        return false;
    for (int s = 0; s < count; ++s)
        if (sdl_keys[s] != 0 && ScanCodeFromSdl(s) == scan_code)
            return true;
    return false;
}

bool ScriptedKeyboard::ReadHeld(KeyStates& out)
{
    if (!this->focus)
        return false;
    out = this->keys;
    return true;
}

void ScriptedKeyboard::SetToggled(bool num, bool caps)
{
    this->num_lock = num;
    this->caps_lock = caps;
}

bool ScriptedKeyboard::IsToggled(Lock lock)
{
    return lock == Lock::Num ? this->num_lock : this->caps_lock;
}

bool ScriptedKeyboard::IsHeld(int scan_code)
{
    if (scan_code < 0 || scan_code >= kScanCodeCount)
        return false;
    return (this->keys[static_cast<std::size_t>(scan_code)] & kKeyHeld) != 0;
}

void ScriptedKeyboard::Set(int scan_code, bool held)
{
    if (scan_code < 0 || scan_code >= kScanCodeCount)
        return;
    std::uint8_t& key = this->keys[static_cast<std::size_t>(scan_code)];
    // Only a change is noted, so pressing a key that is already held adds nothing to the order.
    if (((key & kKeyHeld) != 0) != held)
        this->NoteKey(scan_code, held);
    key = held ? kKeyHeld : 0;
}

namespace {

std::unique_ptr<Keyboard>& KeyboardSlot()
{
    static std::unique_ptr<Keyboard> keyboard;
    return keyboard;
}

} // namespace

Keyboard& CurrentKeyboard()
{
    auto& slot = KeyboardSlot();
    if (!slot)
        slot = std::make_unique<SdlKeyboard>();
    return *slot;
}

void SetKeyboard(std::unique_ptr<Keyboard> keyboard)
{
    // Destroys the previous keyboard with its unread notes, so a reference from CurrentKeyboard()
    // must not be kept across this call.
    KeyboardSlot() = std::move(keyboard);
}

} // namespace host
