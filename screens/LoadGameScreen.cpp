/*
 * Builds the level chooser and turns a group name and a number into a level to start. The
 * constructor reads the stored code and AutoSave option, works out the highest open level,
 * preselects a group and number, then places the list and arranges the other controls around it.
 * On OK, the pushed item and the combo's text are read back and combined, and the result is either
 * started or refused with a notice. Handlers receive the screen as a MenuFormControls pointer, and
 * ScreenOf converts it back.
 */
#include "screens/LoadGameScreen.h"

#include "controls/ConfirmationDialog.h"
#include "controls/ControlLooks.h"
#include "controls/XCheckBox.h"
#include "controls/XComboBox.h"
#include "controls/XCustomListBox.h"
#include "controls/XCustomListView.h"
#include "controls/XDesktop.h"
#include "controls/XEdit.h"
#include "controls/XForm.h"
#include "controls/XGraphButton.h"
#include "controls/XImage.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "controls/base/EventHandler.h"
#include "core/NumberText.h"
#include "core/XPathResolver.h"
#include "game/GameRules.h"
#include "game/LevelCodeTable.h"
#include "game/LevelState.h"
#include "platform/AlignmentBox.h"
#include "platform/BoxTexts.h"
#include "platform/OptionsStore.h"
#include "platform/XEnvironment.h"
#include "screens/ScreenManager.h"
#include "screens/ScreenPattern.h"

#include <algorithm>

namespace {

const char* const kDenied = box_text::kAccessDenied;
const char* const kCodeOption = "Main\\Load\\Code";
const char* const kAutoSaveOption = "Main\\Load\\AutoSave";
// The position in this array is the group index, and the same strings fill the combo box. The
// surrounding spaces are part of each name, because LevelGroupIndex compares the whole text.
const char* const kGroupNames[] = {" Introdution ", " Novice ", " Experience ", " Expert ", " Advanced "};
constexpr int32_t kGroupCount = 5;
constexpr int32_t kGroupSize = 10;

// The pointer was stored as a MenuFormControls, so it must return to that type before being cast
// down. Going straight from void to LoadGameScreen would skip any address adjustment between base
// and derived class.
LoadGameScreen* ScreenOf(void* context)
{
    return context == nullptr ? nullptr : static_cast<LoadGameScreen*>(static_cast<MenuFormControls*>(context));
}

void NoBevels(XWinControl* control)
{
    control->SetBevelOuter(0);
    control->SetBevelInner(0);
    control->SetBorderWidth(0);
    control->SetBevelWidth(0);
}

void SeeThrough(XControl* control)
{
    control->SetColor(0);
    control->SetTransparentColor(0);
    control->SetTransparent(true);
}

// Writes the choice as the text "true" or "false", the former being what the constructor compares
// with. It only sets the option; the calling handler must still save the store.
void StoreAutoSave(LoadGameScreen* screen)
{
    if (screen->autosave_check != nullptr) {
        OptionsStore::SetOption(kAutoSaveOption, screen->autosave_check->IsChecked() ? "true" : "false");
    }
}

void IgnoreNumberClick(void*) {}

// The arrows choose as they move: the boxed number is the one they mark.
// Any other key leaves the chosen number, whatever the pointer lights.
void ChooseMarkedNumber(void* context)
{
    LoadGameScreen* screen = ScreenOf(context);
    XCustomListView* list = screen != nullptr ? screen->MenuList : nullptr;
    XListItems* items = list != nullptr ? list->GetItems() : nullptr;
    // Acts only if keys moved the selection and the marked item is not already the pushed one.
    // This way a mere pointer highlight never changes the choice, and the list is not repainted
    // needlessly.
    if (items == nullptr || !list->KeysMovedSelection() || items->GetSelectedItem() == nullptr || items->GetSelectedItem() == items->GetPushedItem()) {
        return;
    }
    items->SetPushedItem(items->GetSelectedItem());
    list->Paint();
}

} // namespace

// The number is 1-based within its group: " Novice " has index 1, so "3" gives 13 and "10" gives
// 20. The result is not range-checked here; LoadSelectedLevel compares it with the open levels.
int32_t LoadGameScreen::LevelGroupIndex(std::string group, std::string number)
{
    int32_t index = 0;
    for (int32_t i = 0; i < kGroupCount; ++i) {
        if (group == kGroupNames[i]) {
            index = i;
            break;
        }
    }
    return index * kGroupSize + StrToInt(number);
}

std::string LoadGameScreen::LevelGroupName(int32_t index)
{
    return index >= 0 && index < kGroupCount ? kGroupNames[index] : "";
}

// Sets a lower limit only: 0 becomes 1 and 37 stays 37. The upper limit is applied in
// PreselectionOf, for display.
int32_t LoadGameScreen::HighestLevelOf(int32_t code_level)
{
    // Without a stored code nothing would be open, not even the first
    // level a new player starts with.
    return code_level < 1 ? 1 : code_level;
}

// Subtracting 1 before dividing keeps the tenth level in its own group: 20 gives group 1 and
// number 10, not group 2 and number 0. A highest level of 0 gives group 0 and number 1.
void LoadGameScreen::PreselectionOf(int32_t highest, int32_t& group, int32_t& number)
{
    int32_t shown = highest > kLevelCount ? kLevelCount : highest;
    group = shown >= 1 ? (shown - 1) / kGroupSize : 0;
    if (shown < 1) {
        shown = 1;
    }
    number = (shown - 1) % kGroupSize + 1;
}

LoadGameScreen::LoadGameScreen(XControl* parent) : LoadForm(parent)
{
    // The conversion to MenuFormControls happens before the pointer becomes a void context, as
    // ScreenOf expects.
    MenuFormControls* self = this;
    // The notice is created under the desktop rather than this screen's form, and the destructor
    // deletes it.
    this->message_box = new ConfirmationDialog(XEnvironment::GetDesktop(), kDenied, ConfirmationDialog::kind_notice);
    if (XForm* box_form = this->message_box->GetForm()) {
        box_form->SetEventHandler(ev_change, new EventHandler(&LoadGameMessageClosed, self), nullptr);
    }
    this->code_table = new LevelCodeTable();
    this->highest_level = 1;
    std::string code = OptionsStore::GetOption(kCodeOption);
    bool autosave = OptionsStore::GetOption(kAutoSaveOption) == "true";
    this->highest_level = HighestLevelOf(this->code_table->LevelOf(code));
    int32_t group = 0;
    int32_t number = 1;
    // From the play screen (the screen built last) the chooser opens on
    // the level being played, else on the highest.
    const bool from_play = ScreenManager::GetCurrentKey() == "NEW GAME";
    // The level being played is capped at the highest open one, so playing 12 with 9 open
    // preselects 9.
    PreselectionOf(from_play ? std::min(TheLevel().current_level, this->highest_level) : this->highest_level, group,
                   number);
    // This reverses the split made by PreselectionOf: group 1 and number 3 give 13.
    this->shown_level = group * kGroupSize + number;

    // Styling comes before positioning because updating the list can change its size, and the
    // centring below uses its width and height.
    StyleNumberList(number);
    this->list_offset = 0;
    if (XCustomListView* list = this->MenuList) {
        int screen_width = XEnvironment::GetScreenWidth();
        int screen_height = XEnvironment::GetScreenHeight();
        // For a 600-high screen and a 200-high list the offset is (600 - 320 - 200) / 2 = 40, so
        // with the extra 70 the list moves down by 110.
        this->list_offset = (screen_height - 320 - list->GetHeight()) / 2;
        list->SetLeft((screen_width - list->GetWidth()) / 2);
        list->SetTop(list->GetTop() + this->list_offset + 70);
        // The clip was taken where the list stood when it grew to its
        // items; without a new one the numbers beyond it are never hit.
        XControl::ClipToParent(list->GetOwner(), list);
    }
    // These three helpers use the form and list without checking them, so both are tested here.
    // The combo and frame copy the list's position, which must be final by now.
    if (this->form != nullptr && this->MenuList != nullptr) {
        MakeAutoSaveCheck(autosave);
        MakeGroupCombo(group);
        MakeListFrame();
    }
    SetUpPanels(*this, &SlideInPanels, false);
    BindClick(this->MenuList, &IgnoreNumberClick, this);
    if (this->MenuList != nullptr) {
        this->MenuList->SetEventHandler(ev_key_up, new EventHandler(&ChooseMarkedNumber, self), nullptr);
    }
    BindClick(this->CancelButton, &LoadGameCancel, this);
    BindClick(this->OKButton, &LoadSelectedLevel, this);
    StartSlide(*this);
}

// Only the dialog and the code table are deleted; the combo, check box and frame belong to the
// form, and deleting them here would free them twice.
LoadGameScreen::~LoadGameScreen()
{
    delete this->message_box;
    this->message_box = nullptr;
    delete this->code_table;
    this->code_table = nullptr;
}

void LoadGameScreen::StyleNumberList(int32_t number)
{
    XCustomListView* list = this->MenuList;
    if (list == nullptr) {
        return;
    }
    list->MarkChanged(false);
    GiveHoverLook(list);
    NoBevels(list);
    XListItems* items = list->GetItems();
    if (items == nullptr) {
        list->Update();
        return;
    }
    // Items are looked up by the number inside the group, which LoadSelectedLevel later reads back
    // as the pushed item's key. If no item has that key, nothing is preselected, but the styling
    // still goes on.
    if (XListItem* pushed = items->Find(number)) {
        pushed->ReleaseStateCanvases(false);
        pushed->SetPushed(true);
        // The keys start from the chosen number: the list, once it takes
        // the focus, selects the item it remembers, else its first.
        items->SetSelectedItem(pushed);
        items->UnselectAll();
    }
    for (items->First(); !items->AtEnd(); items->Next()) {
        if (XListItem* item = items->Current()) {
            item->MarkChanged(false);
            item->InvalidateStateCanvases();
            // Rearranging is held back while each item updates; the Redraw after the loop then
            // handles the list as a whole.
            item->SetArrangeOnUpdate(false);
            item->Update();
            item->SetArrangeOnUpdate(true);
        }
    }
    items->Redraw();
    list->Update();
}

void LoadGameScreen::MakeAutoSaveCheck(bool autosave)
{
    // The box hangs from the bottom edge: on a 600-high screen its top is 490 and it ends at 555.
    // The added 1000 places it above the list in z-order.
    XCheckBox* check = new XCheckBox(this->form, this->MenuList->GetZOrder() + 1000, 25,
                                     XEnvironment::GetScreenHeight() - 110, 350, 65, true);
    this->autosave_check = check;
    check->MarkChanged(false);
    check->SetSizeLocked(false);
    check->SetCaptionAlign(al_center);
    SeeThrough(check);
    check->SetTabStop(true);
    this->form->AddControl(check);
    check->SetChecked(autosave);
    GiveGameFont(check->GetFont());
    GiveHoverLook(check);
    check->SetCaption("AutoSave");
    check->Update();
}

// The combo overhangs the list by 8 on the left and 10 on the right, the same span as the frame
// from MakeListFrame. It starts 80 above the list and is 65 high, leaving a gap of 15.
void LoadGameScreen::MakeGroupCombo(int32_t group)
{
    XCustomListView* list = this->MenuList;
    auto* combo = new XComboBox(this->form, list->GetZOrder() + 1000, list->GetLeft() - 8, list->GetTop() - 80,
                                list->GetWidth() + 18, 65, 1, true);
    this->group_combo = combo;
    combo->MarkChanged(false);
    SeeThrough(combo);

    if (XEdit* edit = combo->GetEdit()) {
        edit->MarkChanged(false);
        GiveGameFont(edit->GetFont());
        edit->SetText(LevelGroupName(group));
        // With typing disabled, the text stays one of the known names. This matters because
        // LevelGroupIndex treats an unknown name as the first group.
        edit->SetEnabled(false);
        edit->SetTabStop(false);
        SeeThrough(edit);
        GiveFramedLook(edit);
        edit->Update();
    }
    if (XGraphButton* button = combo->GetButton()) {
        std::string buttons = XPathResolver().ResolvePath("$CurrentDir\\$Buttons");
        button->MarkChanged(false);
        SeeThrough(button);
        button->SetPicture(buttons + "\\Down\\unactive.bmp");
        button->SetSelectedPicture(buttons + "\\Down\\selected.bmp");
        button->SetPushedPicture(buttons + "\\Down\\pushed.bmp");
        button->Update();
        // The clip covers the whole button and is read after Update, so it uses the size the
        // button has once its pictures are set.
        button->SetClipIsWhole(true);
        button->SetClipLeft(0);
        button->SetClipTop(0);
        button->SetClipWidth(button->GetWidth());
        button->SetClipHeight(button->GetHeight());
        button->SetTop(0);
        button->SetTabStop(true);
        // Aligns the button with the combo's right edge: a width of 218 and a button of 40 put it
        // at 178.
        button->SetLeft(combo->GetWidth() - button->GetWidth());
    }
    XCustomListBox* drop = combo->GetListBox();
    if (drop != nullptr) {
        drop->MarkChanged(false);
        drop->SetTabStop(false);
    }
    this->form->AddControl(combo);
    if (drop != nullptr) {
        drop->MarkChanged(false);
        SeeThrough(drop);
        GiveGameFont(drop->GetFont());
        drop->SetAutoSize(true);
        GiveHoverLook(drop);
        NoBevels(drop);
        drop->Update();
    }
    std::string fill = XPathResolver().ResolvePath("$CurrentDir\\$Fill");
    // Only a width of exactly 800 uses the plain textures; every other width takes the extended
    // set.
    std::string look = XEnvironment::GetScreenWidth() == 800 ? "\\combolist_" : "\\combolist_ext_";
    for (int32_t i = 0; i < kGroupCount; ++i) {
        // Item keys run from 1 to 5 while group indexes run from 0 to 4, so a key must be lowered
        // by one before it is used as an index.
        XListItem* item = combo->AddItem(i + 1, kGroupNames[i]);
        if (item == nullptr) {
            continue;
        }
        item->MarkChanged(false);
        item->SetSelectedColor(0);
        item->SetTexture(fill + look + "unactive.bmp");
        item->SetSelectedTexture(fill + look + "selected.bmp");
        item->SetPushedTexture(fill + look + "pushed.bmp");
        item->SetPushedColor(0);
        item->SetAutoSize(true);
        item->SetAutoAlign(true);
        item->InvalidateStateCanvases();
        item->Update();
    }
    combo->Update();
}

void LoadGameScreen::MakeListFrame()
{
    XCustomListView* list = this->MenuList;
    auto* frame = new XImage(this->form, list->GetZOrder() + 1000, list->GetLeft() - 8, list->GetTop() - 6,
                             list->GetWidth() + 18, list->GetHeight() + 10, true);
    this->list_frame_image = frame;
    this->form->AddControl(frame);
    // The frame lies above the list and covers it completely, so it must be left out of hit
    // testing or it would take the clicks meant for the numbers.
    frame->SetHitTestable(false);
    GiveFramedLook(frame);
    frame->SetEnabled(false);
    frame->SetTransparent(true);
    frame->Update();
}

void ShowAccessDenied(LoadGameScreen* screen)
{
    if (screen == nullptr || screen->message_box == nullptr) {
        return;
    }
    // The notice opens only while the desktop is the active form. If another form is in front, the
    // refusal passes without a message.
    if (XForm::GetActiveForm() != static_cast<XForm*>(XEnvironment::GetDesktop())) {
        return;
    }
    screen->message_box->SetText(kDenied);
    screen->message_box->Show();
}

// Runs on the dialog's change event. Once the box is no longer shown, the screen's form becomes
// active again; for the access notice answered with OK, the form is activated first and the box is
// then hidden.
void LoadGameMessageClosed(void* context)
{
    LoadGameScreen* screen = ScreenOf(context);
    if (screen == nullptr || screen->message_box == nullptr) {
        return;
    }
    ConfirmationDialog* box = screen->message_box;
    if (!box->IsShown()) {
        XForm::SetActiveForm(screen->form);
    }
    if (box->GetText() == kDenied && box->GetResult() == ConfirmationDialog::result_ok) {
        XForm::SetActiveForm(screen->form);
        box->HideQuietly();
    }
}

// The AutoSave choice is stored and written out before the switch, while the check box can still
// be read. The chosen level is dropped.
void LoadGameCancel(void* context)
{
    LoadGameScreen* screen = ScreenOf(context);
    if (screen == nullptr || screen->CancelButton == nullptr) {
        return;
    }
    StoreAutoSave(screen);
    OptionsStore::Save();
    ScreenManager::SwitchTo("MAIN");
}

// Reads the choice back from the controls rather than from shown_level, which holds only the
// opening preselection. AutoSave is stored first, so it is kept even when the level is refused.
void LoadSelectedLevel(void* context)
{
    LoadGameScreen* screen = ScreenOf(context);
    if (screen == nullptr || screen->OKButton == nullptr) {
        return;
    }
    StoreAutoSave(screen);
    int32_t number = 0;
    if (screen->MenuList != nullptr && screen->MenuList->GetItems() != nullptr) {
        if (XListItem* pushed = screen->MenuList->GetItems()->GetPushedItem()) {
            number = pushed->GetKey();
        }
    }
    std::string group;
    if (screen->group_combo != nullptr && screen->group_combo->GetEdit() != nullptr) {
        group = screen->group_combo->GetEdit()->GetText();
    }
    // With " Expert " (index 3) and number 4 the level is 34; if the highest open level is 30, the
    // notice appears and the screen stays.
    int32_t level = LoadGameScreen::LevelGroupIndex(group, IntToStr(number));
    // A level below 1 (no number chosen in the first group) names no
    // level file; it is refused like a locked one.
    if (level < 1 || level > screen->highest_level) {
        ShowAccessDenied(screen);
    } else {
        // The level must be set before the switch, so that it is already current when the play
        // screen is requested.
        SetCurrentLevel(level);
        OptionsStore::Save();
        ScreenManager::SwitchTo("NEW GAME");
    }
    OptionsStore::Save();
}
