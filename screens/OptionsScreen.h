// The options menu ("OPTIONS"), the hub of the option screens: each item
// of its list is an option screen's key and opens it; Cancel goes back to
// the main menu.
#pragma once

#include "screens/FormLayouts.h"

class OptionsScreen : public OptionsForm {
public:
    explicit OptionsScreen(XControl* parent);
    ~OptionsScreen() override = default;
};
