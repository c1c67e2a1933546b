// The main menu ("MAIN"), the first screen: its list offers the other
// screens by their keys; choosing one sets the current level to 1 and
// opens it. Building it also writes the game's title into the desktop's
// caption bar.
#pragma once

#include "screens/FormLayouts.h"

class MainScreen : public MainForm {
public:
    explicit MainScreen(XControl* parent);
    // Hides the desktop; the screen manager shows it again after the next
    // screen is built.
    ~MainScreen() override;
};

void MainMenuItemClick(void* context);
// Where the main menu puts its list: centred on the display height, never
// above 125.
int MainMenuListTop(int screen_height, int list_height);
