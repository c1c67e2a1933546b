// The background setup ("GAME SETUP"): a list of background names from the
// form file and a framed preview beside it. A click previews; Apply stores
// "Main\Options\Game\Background", saves the options and puts the picture on
// the desktop at once; OK does the same and returns to "OPTIONS"; Cancel
// returns storing nothing. The two frame images are created here and owned
// by the form (the desktop).
#pragma once

#include "screens/FormLayouts.h"

#include <string>

class XImage;

class GameSetupScreen : public GameForm {
public:
    explicit GameSetupScreen(XControl* parent);
    ~GameSetupScreen() override = default;

    // Remembers the name and shows its picture in the preview; a name that
    // is not a plain picture name shows the empty frame.
    void BackgroundPreview(std::string name);
    // Stores and saves the remembered name and sets the desktop's picture
    // from the stored option. Does nothing for an empty name or one that is
    // not a plain picture name (it would lead out of the desktop folder).
    void BackgroundApply();

    std::string background_name;
    XImage* preview_image = nullptr;    // owned by the form
    XImage* list_frame_image = nullptr; // owned by the form
    int list_top = 0;

private:
    void PlaceFrames();
    void PushStoredItem();
};

// The desktop picture of a background name at the stored resolution, by the
// rule start-up uses; empty for a name that is not a plain picture name.
std::string BackgroundPicturePath(const std::string& name);

// The vertical base of the list and both frames: (SH - 250 - MH) / 2.
int BackgroundListTop(int screen_height, int list_height);

void BackgroundItemClick(void* context);
void BackgroundApplyButton(void* context);
void BackgroundOk(void* context);
