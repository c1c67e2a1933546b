/*
 * Builds the five help pages and the handlers that lead from one to the next. Each page
 * constructor follows the same path: SetUpHelpPage prepares panels, list and buttons, AddPageImage
 * lays the numbered picture on the form, then come the page's own extras, with StartSlide after
 * them. A button click arrives with the page as its context and ends in SwitchFrom, which asks
 * ScreenManager for a fixed key. The second page also starts looping animations, which it controls
 * by path rather than through the image.
 */
#include "screens/HelpScreen.h"

#include "controls/XCustomListView.h"
#include "controls/XForm.h"
#include "controls/XGraphButton.h"
#include "controls/XHyperButton.h"
#include "controls/XImage.h"
#include "controls/XLabel.h"
#include "controls/XPanel.h"
#include "core/XPathResolver.h"
#include "platform/AnimationLibrary.h"
#include "platform/XCanvas.h"
#include "platform/XEnvironment.h"
#include "screens/ScreenManager.h"
#include "screens/ScreenPattern.h"

#include <string>

namespace {

// Images over the form lie this far above the form's own z-order.
constexpr int kImageDepth = 10;
// The games and support links line up with the info link, or here.
constexpr int kLinkColumn = 350;

// The address of the controls block becomes the click context, so the page handlers receive a
// non-null pointer and SwitchFrom lets the switch go ahead. A button the form does not have is
// skipped.
void BindButton(XGraphButton* button, ScreenHandler handler, const char* hint, HelpFormControls& c)
{
    if (button == nullptr) {
        return;
    }
    BindClick(button, handler, &c);
    button->EnableHint(true);
    button->SetHint(hint);
}

// Everything a help page does before its own images: the hidden caption,
// the panels out of view (the upper one never shown), the list and the
// three page buttons.
void SetUpHelpPage(HelpFormControls& c, ScreenHandler prev, ScreenHandler next)
{
    SetUpPanels(c, &SlideInHelpPanels, false);
    // This comes after SetUpPanels, so whatever that call did with the upper panel, it ends up
    // hidden.
    if (c.UpPanel != nullptr) {
        c.UpPanel->SetVisible(false);
    }
    BindClick(c.MenuList, &OpenScreenOfClickedItem, &c);
    BindButton(c.CancelButtton, &BackToMain, "Return to main menu", c);
    BindButton(c.PrevButton, prev, "Previous page", c);
    BindButton(c.NextButton, next, "Next page", c);
}

// An image on the form, above the form's controls of the file; the form
// owns it. Null without a form.
XImage* AddImage(XForm* form, int left, int top)
{
    if (form == nullptr) {
        return nullptr;
    }
    // The depth is relative: a form at z-order 3 gets its images at 13. The form takes the image
    // over in AddControl, so callers keep a plain pointer and must not delete it.
    auto* image = new XImage(form, form->GetZOrder() + kImageDepth, left, top, 0, 0, false);
    form->AddControl(image);
    return image;
}

// The page number selects the file, so page 2 loads help_2.bmp from the resolved help folder. The
// top is the title bar's height, which keeps the picture below the bar. Without a form the result
// is null and the page's field stays null.
XImage* AddPageImage(XForm* form, int page)
{
    XImage* image = AddImage(form, HelpPageLeft(XEnvironment::GetScreenWidth()), XForm::GetTitleBarHeight());
    if (image != nullptr) {
        image->SetPicture(ResolveAliases("$CurrentDir\\$Help") + "\\help_" + std::to_string(page) + ".bmp");
        image->SetTransparent(true);
    }
    return image;
}

// One piece of the second page: its still picture under the form's
// colour key and the board's animation of the same piece, looping.
struct Sample {
    // A pointer to member names the Help2Screen field that receives the image, so one loop can
    // fill five separate fields.
    XImage* Help2Screen::*field;
    int left; // from the page's left edge
    int top;  // on the screen
    const char* still_folder;
    const char* still;
    const char* animation_folder;
    const char* animation;
};

// Only the left values are shifted by the page's edge: on a 1024-wide screen the first diamond
// lands at 112 + 285 = 397, while its top stays 190. A new row also needs a matching field in
// Help2Screen.
const Sample kSamples[] = {
    {&Help2Screen::diamond1_sample, 285, 190, "$CurrentDir\\$Diamond", "\\1\\default.bmp",
     "$CurrentDir\\$DiamondAnimation", "\\Complete\\1"},
    {&Help2Screen::diamond2_sample, 365, 190, "$CurrentDir\\$Diamond", "\\2\\default.bmp",
     "$CurrentDir\\$DiamondAnimation", "\\Complete\\2"},
    {&Help2Screen::diamond3_sample, 445, 190, "$CurrentDir\\$Diamond", "\\3\\default.bmp",
     "$CurrentDir\\$DiamondAnimation", "\\Complete\\3"},
    {&Help2Screen::fire_sample, 275, 450, "$CurrentDir\\$Fire", "\\default.bmp", "$CurrentDir\\$FireAnimation",
     "\\Burn"},
    {&Help2Screen::bubble_sample, 500, 450, "$CurrentDir\\$Bubble", "\\default.bmp", "$CurrentDir\\$BubbleAnimation",
     "\\Compress"},
};

// Sets up the still picture first, then names the animation on the image's canvas and attaches the
// image. The later calls take only the path, so they must use exactly the string given to the
// canvas.
void PlaySample(XImage* image, const Sample& sample)
{
    image->MarkChanged(false);
    image->SetPicture(ResolveAliases(sample.still_folder) + sample.still);
    image->SetColor(0);
    image->SetTransparentColor(0);
    image->SetTransparent(true);
    image->Update();
    std::string animation = ResolveAliases(sample.animation_folder) + sample.animation;
    if (XCanvas* canvas = image->GetCanvas()) {
        canvas->SetAnimationName(animation);
    }
    AnimationLibrary::Attach(image);
    // Rewinding before playing makes the loop start at its beginning each time the page is built,
    // even if the library already knew this animation.
    AnimationLibrary::Rewind(animation);
    AnimationLibrary::SetLoop(animation, true, 0);
    AnimationLibrary::SetPlaying(animation, true);
}

// The context serves only as a presence test and is never dereferenced; the target depends on the
// key alone.
void SwitchFrom(void* context, const char* key)
{
    if (context != nullptr) {
        ScreenManager::SwitchTo(key);
    }
}

} // namespace

// Integer division drops an odd pixel: 801 gives 0, 1280 gives 240. A screen narrower than the
// page gives a negative edge, such as -80 at 640, so both sides are cut equally.
int HelpPageLeft(int screen_width)
{
    return (screen_width - 800) / 2;
}

void SlideInHelpPanels(void* context)
{
    auto* c = static_cast<MenuFormControls*>(context);
    if (c == nullptr) {
        return;
    }
    // The standard slide without its caption: the help pages never show
    // theirs, nor start its drop-down.
    XLabel* caption = c->CaptionLabel;
    // The label pointer is taken out only while SlideInPanels runs, which must therefore accept a
    // null caption. It has to be put back afterwards, or later users of the controls would lose
    // the label.
    c->CaptionLabel = nullptr;
    SlideInPanels(c);
    c->CaptionLabel = caption;
    if (caption != nullptr) {
        caption->SetVisible(false);
    }
}

void GoToHelp1(void* context)
{
    SwitchFrom(context, "HELP");
}

void GoToHelp2(void* context)
{
    SwitchFrom(context, "HELP2");
}

// Asks for the same key as GoToHelp2, but is bound to Prev on the third page, whereas GoToHelp2 is
// Next on the first. The other FromHelp handlers pair up in the same way.
void GoToHelp2FromHelp3(void* context)
{
    SwitchFrom(context, "HELP2");
}

void GoToHelp3(void* context)
{
    SwitchFrom(context, "HELP3");
}

void GoToHelp3FromHelp4(void* context)
{
    SwitchFrom(context, "HELP3");
}

void GoToHelp4(void* context)
{
    SwitchFrom(context, "HELP4");
}

void GoToHelp4FromHelp5(void* context)
{
    SwitchFrom(context, "HELP4");
}

void GoToHelp5(void* context)
{
    SwitchFrom(context, "HELP5");
}

// Prev on this first page and Next on the fifth both lead to the main menu, which closes the chain
// at its two ends.
HelpScreen::HelpScreen(XControl* parent) : Help1Form(parent)
{
    SetUpHelpPage(*this, &BackToMain, &GoToHelp2);
    this->page_image = AddPageImage(this->form, 1);
    StartSlide(*this);
}

Help2Screen::Help2Screen(XControl* parent) : Help2Form(parent)
{
    SetUpHelpPage(*this, &GoToHelp1, &GoToHelp3);
    this->page_image = AddPageImage(this->form, 2);
    int page_left = HelpPageLeft(XEnvironment::GetScreenWidth());
    for (const Sample& sample : kSamples) {
        XImage* image = AddImage(this->form, page_left + sample.left, sample.top);
        // A null image means there is no form, so the remaining samples would fail too. Their
        // fields keep their null defaults.
        if (image == nullptr) {
            break;
        }
        this->*sample.field = image;
        PlaySample(image, sample);
    }
    StartSlide(*this);
    // Ticking starts once all samples are attached and set to play. The other help pages have no
    // animations of their own and do not ask for it.
    AnimationLibrary::StartTicking();
}

Help3Screen::Help3Screen(XControl* parent) : Help3Form(parent)
{
    SetUpHelpPage(*this, &GoToHelp2FromHelp3, &GoToHelp4);
    this->page_image = AddPageImage(this->form, 3);
    StartSlide(*this);
}

Help4Screen::Help4Screen(XControl* parent) : Help4Form(parent)
{
    SetUpHelpPage(*this, &GoToHelp3FromHelp4, &GoToHelp5);
    this->page_image = AddPageImage(this->form, 4);
    // The info link is the reference and is not moved itself; the other two take its left edge, so
    // they follow wherever the form puts it.
    int column = this->TarvineInfoHyperButton != nullptr ? this->TarvineInfoHyperButton->GetLeft() : kLinkColumn;
    for (XHyperButton* link : {this->TarvineGamesHyperButton, this->TarvineSupportHyperButton}) {
        if (link != nullptr) {
            link->SetLeft(column);
        }
    }
    StartSlide(*this);
}

Help5Screen::Help5Screen(XControl* parent) : Help5Form(parent)
{
    SetUpHelpPage(*this, &GoToHelp4FromHelp5, &BackToMain);
    this->page_image = AddPageImage(this->form, 5);
    // The link's stored left is treated as an offset within the 800-wide page and must be shifted
    // along with the picture: 300 becomes 412 on a 1024-wide screen. The shift is added to the
    // current value, so it may run only once.
    if (XHyperButton* trial = this->OstrelTrialHyperButton) {
        trial->SetLeft(trial->GetLeft() + HelpPageLeft(XEnvironment::GetScreenWidth()));
    }
    StartSlide(*this);
}
