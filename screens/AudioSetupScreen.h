// The audio setup ("AUDIO SETUP"): sound effects and music on or off and
// the volume of each. The check boxes and bars hold the pending choice;
// nothing is stored or heard before Apply or OK, and Cancel (or the list)
// leaves with nothing stored.
#pragma once

#include "screens/FormLayouts.h"

#include <cstdint>

class AudioSetupScreen : public AudioForm {
public:
    explicit AudioSetupScreen(XControl* parent);
    ~AudioSetupScreen() override = default;

    // Stores the four audio options and saves them, then sets both channel
    // volumes from the stored options and requests the music as start-up
    // does (the registry plays it only while music is on).
    void AudioApply();

    int32_t volume_step = 10;
};

// A bar position one step down (never below 0) and one step up (never
// above max).
uint32_t VolumeStepDown(uint32_t progress, int32_t step);
uint32_t VolumeStepUp(uint32_t progress, int32_t step, uint32_t max);

void SoundVolumeDown(void* context);
void SoundVolumeUp(void* context);
void MusicVolumeDown(void* context);
void MusicVolumeUp(void* context);
void AudioApplyButton(void* context);
void AudioOk(void* context);
