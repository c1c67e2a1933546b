// The music loop and the seven effects.
#pragma once

#include "tools/gen-sounds/Synth.h"

#include <string>

namespace gen {

constexpr int kRate = 44100;

// A loop of sixteen bars; its end runs into its start without a seam.
Track MakeMusic();

struct Effect {
    const char* name; // folder under Sound
    Track (*make)();
};
extern const Effect kEffects[7];

} // namespace gen
