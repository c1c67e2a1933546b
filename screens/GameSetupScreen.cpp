/*
 * Lets the player choose the desktop background from a list, with a preview beside it. The
 * constructor reads the stored name, places the list and images, pushes the matching item and
 * binds the clicks. From then on `background_name` carries the choice: clicking an item changes
 * only that name and the preview, while Apply and OK send it through BackgroundApply to the
 * options store and the desktop. Names are turned into files by BackgroundPicturePath, whose empty
 * result is treated as a refused name.
 */
#include "screens/GameSetupScreen.h"

#include "controls/ControlLooks.h"
#include "controls/XCustomListView.h"
#include "controls/XDesktop.h"
#include "controls/XForm.h"
#include "controls/XGraphButton.h"
#include "controls/XImage.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "core/XPathResolver.h"
#include "platform/OptionsStore.h"
#include "platform/StartupOptions.h"
#include "platform/XEnvironment.h"
#include "screens/ScreenManager.h"
#include "screens/ScreenPattern.h"

#include <cstdio>

namespace {

const char* const kBackgroundOption = "Main\\Options\\Game\\Background";
// The preview lies above everything the form file made.
constexpr int kPreviewDepth = 1000;

// The frame fill, also what the preview shows without a picture.
std::string FrameFill()
{
    return ResolveAliases("$CurrentDir\\$Textures") + "\\empty.bmp";
}

void DressFrame(XForm* form, XImage* image)
{
    form->AddControl(image);
    image->SetTexture(FrameFill());
    SetBorderPictures(image);
    image->SetEnabled(false);
    image->SetTransparent(true);
    image->Update();
}

GameSetupScreen* ScreenOf(void* context)
{
    // The void pointer has to be made from a MenuFormControls pointer. XObject is the first base
    // of the screen, so casting straight to the screen could give a wrong address; the second cast
    // makes the adjustment.
    return static_cast<GameSetupScreen*>(static_cast<MenuFormControls*>(context));
}

} // namespace

std::string BackgroundPicturePath(const std::string& name)
{
    // The size follows the stored resolution option on each call, so the path is worked out again
    // when needed and not kept.
    ScreenSize size = UsableScreenSize(OptionsStore::GetOption("Main\\Options\\Display\\Resolution"));
    return DesktopPicturePath(ResolveAliases("$CurrentDir\\$Desktop"), name, size);
}

int BackgroundListTop(int screen_height, int list_height)
{
    // A screen 768 high and a list 268 high give (768 - 250 - 268) / 2 = 125, which puts the
    // list's top at 125 + 140 = 265 and the frames' at 250. A list too tall for the space gives a
    // negative result.
    return (screen_height - 250 - list_height) / 2;
}

GameSetupScreen::GameSetupScreen(XControl* parent) : GameForm(parent)
{
    this->background_name = OptionsStore::GetOption(kBackgroundOption);
    if (this->form != nullptr && this->MenuList != nullptr) {
        DecorateMenuList(this->MenuList);
        PlaceFrames();
    }
    // Comes after PlaceFrames, since without preview_image the call only records the name and
    // draws nothing.
    BackgroundPreview(this->background_name);
    PushStoredItem();
    SetUpPanels(*this, &SlideInPanels, false);
    BindClick(this->MenuList, &BackgroundItemClick, this);
    BindClick(this->CancelButtton, &BackToOptions, this);
    BindClick(this->ApplyButton, &BackgroundApplyButton, this);
    BindClick(this->OKButton, &BackgroundOk, this);
    StartSlide(*this);
}

// The list centred in the height left by the panels, its frame behind it
// and the preview filling the width beside it.
void GameSetupScreen::PlaceFrames()
{
    XCustomListView* list = this->MenuList;
    int screen_width = XEnvironment::GetScreenWidth();
    int list_width = list->GetWidth();
    int list_height = list->GetHeight();
    this->list_top = BackgroundListTop(XEnvironment::GetScreenHeight(), list_height);
    list->SetTop(this->list_top + 140);
    int frame_top = this->list_top + 125;
    int depth = this->form->GetZOrder() + kPreviewDepth;
    // With a screen 800 wide and a list 200 wide, the preview starts at 225 and is 575 wide, so it
    // ends at the right edge.
    this->preview_image =
        new XImage(this->form, depth, list_width + 25, frame_top, screen_width - 25 - list_width, list_height, true);
    // Controls of a higher depth are drawn over those of a lower one, so the
    // frame goes just below the list to stay behind it.
    this->list_frame_image =
        new XImage(this->form, list->GetZOrder() - 1, list->GetLeft(), frame_top, list_width, list_height - 2, true);
    this->list_frame_image->SetHitTestable(false);
    DressFrame(this->form, this->preview_image);
    DressFrame(this->form, this->list_frame_image);
}

// Every item named like the stored background starts pushed.
void GameSetupScreen::PushStoredItem()
{
    XCustomListView* list = this->MenuList;
    if (list == nullptr) {
        return;
    }
    XListItems* items = list->GetItems();
    if (!this->background_name.empty() && items != nullptr) {
        // The walk uses the position kept inside `items`, so nothing in the loop may start another
        // walk over it.
        for (items->First(); !items->AtEnd(); items->Next()) {
            XListItem* item = items->Current();
            if (item == nullptr) {
                continue;
            }
            if (item->GetCaption() == this->background_name) {
                item->ReleaseStateCanvases(true);
                item->SetPushed(true);
            }
            item->ReleaseStateCanvases(true);
            item->SetArrangeOnUpdate(false);
            item->Update();
            item->SetArrangeOnUpdate(true);
        }
        items->Redraw();
    }
    list->Update();
}

// Taken by value because the constructor passes background_name itself: the copy can be moved into
// the field it came from.
void GameSetupScreen::BackgroundPreview(std::string name)
{
    this->background_name = std::move(name);
    if (this->preview_image == nullptr) {
        return;
    }
    std::string path = BackgroundPicturePath(this->background_name);
    this->preview_image->SetTexture(path.empty() ? FrameFill() : path);
    this->preview_image->Paint();
}

void GameSetupScreen::BackgroundApply()
{
    if (this->background_name.empty()) {
        return;
    }
    if (BackgroundPicturePath(this->background_name).empty()) {
        std::fprintf(stderr, "quellmark: the background \"%s\" is not a plain picture name; nothing is stored\n",
                     this->background_name.c_str());
        return;
    }
    // Stored first because the desktop's path is built from the option read back; Save comes last
    // and also runs when there is no desktop.
    OptionsStore::SetOption(kBackgroundOption, this->background_name);
    if (XDesktop* desktop = XEnvironment::GetDesktop()) {
        desktop->SetTexture(BackgroundPicturePath(OptionsStore::GetOption(kBackgroundOption)));
    }
    OptionsStore::Save();
}

void BackgroundItemClick(void* context)
{
    if (context == nullptr) {
        return;
    }
    GameSetupScreen* screen = ScreenOf(context);
    std::string caption = PushedCaption(screen->MenuList);
    if (!caption.empty()) {
        screen->BackgroundPreview(caption);
    }
}

void BackgroundApplyButton(void* context)
{
    if (context != nullptr && ScreenOf(context)->ApplyButton != nullptr) {
        ScreenOf(context)->BackgroundApply();
    }
}

void BackgroundOk(void* context)
{
    if (context == nullptr || ScreenOf(context)->OKButton == nullptr) {
        return;
    }
    // The screen changes even when BackgroundApply stored nothing because the name was empty or
    // refused.
    ScreenOf(context)->BackgroundApply();
    ScreenManager::SwitchTo("OPTIONS");
}
