// The five help pages ("HELP" .. "HELP5"): each shows its page picture
// centred for an 800-wide page, with Prev, Next and Cancel buttons that
// walk the chain MAIN, HELP .. HELP5, MAIN (Cancel returns to the main
// menu). The second page plays five piece animations over its picture; the
// fourth and fifth carry link buttons whose addresses come from the form
// files. The images are created here and owned by the form (the desktop).
#pragma once

#include "screens/FormLayouts.h"

class XImage;

class HelpScreen : public Help1Form {
public:
    explicit HelpScreen(XControl* parent);
    ~HelpScreen() override = default;

    XImage* page_image = nullptr;
};

class Help2Screen : public Help2Form {
public:
    explicit Help2Screen(XControl* parent);
    ~Help2Screen() override = default;

    XImage* page_image = nullptr;
    XImage* diamond1_sample = nullptr;
    XImage* diamond2_sample = nullptr;
    XImage* diamond3_sample = nullptr;
    XImage* fire_sample = nullptr;
    XImage* bubble_sample = nullptr;
};

class Help3Screen : public Help3Form {
public:
    explicit Help3Screen(XControl* parent);
    ~Help3Screen() override = default;

    XImage* page_image = nullptr;
};

class Help4Screen : public Help4Form {
public:
    explicit Help4Screen(XControl* parent);
    ~Help4Screen() override = default;

    XImage* page_image = nullptr;
};

class Help5Screen : public Help5Form {
public:
    explicit Help5Screen(XControl* parent);
    ~Help5Screen() override = default;

    XImage* page_image = nullptr;
};

// The left edge of an 800-wide page centred on the screen: 0 at 800, 112
// at 1024.
int HelpPageLeft(int screen_width);

// The help pages' slide: the standard one, but the caption stays hidden.
void SlideInHelpPanels(void* context);

// The page chain; each asks for its fixed key.
void GoToHelp1(void* context);
void GoToHelp2(void* context);
void GoToHelp2FromHelp3(void* context);
void GoToHelp3(void* context);
void GoToHelp3FromHelp4(void* context);
void GoToHelp4(void* context);
void GoToHelp4FromHelp5(void* context);
void GoToHelp5(void* context);
