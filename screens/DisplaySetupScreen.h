// The display setup ("DISPLAY SETUP"): one row per resolution, the row of
// the stored one pushed. A click only remembers the row; Apply or OK
// store a new resolution and restart the application in the process at
// that size, which then opens this screen again (Apply) or the options
// menu (OK). Cancel stores nothing. The window mode is not offered here.
#pragma once

#include "screens/FormLayouts.h"

#include <string>

class DisplaySetupScreen : public DisplayForm {
public:
    explicit DisplaySetupScreen(XControl* parent);
    ~DisplaySetupScreen() override = default;

    // Stores the remembered row when it is a new, usable resolution and
    // saves the options; the restart is requested only once the new value
    // is on disk. Otherwise the options are saved as they are.
    void DisplayApply();

    std::string resolution_choice;
};

void DisplayItemClick(void* context);
void DisplayApplyAndStay(void* context);
void DisplayOk(void* context);
