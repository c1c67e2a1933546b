/*
 * Translates button bits between the pointer's, SDL's and a mouse message's forms. The table kBits
 * has one row per button, and the public functions differ only in which two of its columns they
 * hand to Convert.
 */
#include "host/PointerButtons.h"

#include "host/Events.h"
#include "host/Mouse.h"

#include <SDL.h>

namespace host {

namespace {

constexpr unsigned kButtonSide1 = 1u << 3;
constexpr unsigned kButtonSide2 = 1u << 4;

struct Bits {
    unsigned button;
    unsigned sdl;
    unsigned held; // 0: a message has none
};

constexpr Bits kBits[] = {
    {kButtonLeft, SDL_BUTTON_LMASK, kHeldLeft},     {kButtonRight, SDL_BUTTON_RMASK, kHeldRight},
    {kButtonMiddle, SDL_BUTTON_MMASK, kHeldMiddle}, {kButtonSide1, SDL_BUTTON_X1MASK, 0},
    {kButtonSide2, SDL_BUTTON_X2MASK, 0},
};

// Bits without a row in the table are dropped. A 0 in the target column adds nothing, so left and
// first side button together give kHeldLeft alone.
template <unsigned Bits::*From, unsigned Bits::*To>
unsigned Convert(unsigned value)
{
    unsigned result = 0;
    for (const Bits& bits : kBits) {
        if (bits.*From != 0 && (value & bits.*From) != 0)
            result |= bits.*To;
    }
    return result;
}

} // namespace

unsigned ButtonsFromSdlState(unsigned sdl_state)
{
    return Convert<&Bits::sdl, &Bits::button>(sdl_state);
}

unsigned SdlStateFromButtons(unsigned buttons)
{
    return Convert<&Bits::button, &Bits::sdl>(buttons);
}

unsigned HeldFromButtons(unsigned buttons)
{
    return Convert<&Bits::button, &Bits::held>(buttons);
}

unsigned ButtonsFromHeld(unsigned held)
{
    return Convert<&Bits::held, &Bits::button>(held);
}

} // namespace host
