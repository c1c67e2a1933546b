// The one home of the pointer's button bits in their three forms: the
// pointer's own (Pointer::Buttons, host/Mouse.h), the held bits of a mouse
// message (host/Events.h) and SDL's mouse state. Side buttons exist only
// in the pointer's and SDL's forms; modifier keys only in a message's.
#pragma once

namespace host {

unsigned ButtonsFromSdlState(unsigned sdl_state);
unsigned SdlStateFromButtons(unsigned buttons);
unsigned HeldFromButtons(unsigned buttons);
unsigned ButtonsFromHeld(unsigned held);

} // namespace host
