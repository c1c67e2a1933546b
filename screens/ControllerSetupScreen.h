// The controller setup ("CONTROLLER SETUP"): the keyboard key of each of
// the five play actions. Clicking a row (item keys 1 to 5) prompts in it
// and waits; the next released key that has a name and that no other
// action holds becomes the row's key. Keys are DirectInput scan codes,
// stored as decimal text only on Apply or OK; Cancel stores nothing.
#pragma once

#include "screens/FormLayouts.h"

#include <cstdint>
#include <string>

class ControllerSetupScreen : public ControllerForm {
public:
    explicit ControllerSetupScreen(XControl* parent);
    ~ControllerSetupScreen() override = default;

    // The text shown for a scan code; empty for a key that has no name.
    static std::string ControllerKeyName(int32_t code);
    // True when no action holds the code.
    bool ControllerKeyIsFree(int32_t code) const;
    // Writes every action that has a key and saves when any was written.
    void ControllerSave();

    int32_t left_key = 0;
    int32_t right_key = 0;
    int32_t up_key = 0;
    int32_t down_key = 0;
    int32_t select_key = 0;
};

void ControllerStartKeyEntry(void* context);
void ControllerKeyPressed(void* context);
void ControllerApply(void* context);
void ControllerOk(void* context);
