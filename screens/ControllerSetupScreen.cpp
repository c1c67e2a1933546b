/*
 * Lets the player give each of five actions a key. The constructor loads the key codes from the
 * options into fields and captions the list rows from them. A click on a row clears its field and
 * puts the screen in a waiting state, in which the Cancel button holds the keyboard control and
 * passes released keys to ControllerKeyPressed. A usable key fills the field and ends the waiting.
 * The options change only when Apply or OK calls ControllerSave.
 */
#include "screens/ControllerSetupScreen.h"

#include "controls/XCustomListView.h"
#include "controls/XGraphButton.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "controls/base/EventHandler.h"
#include "core/NumberText.h"
#include "platform/IKeyboardDevice.h"
#include "platform/OptionsStore.h"
#include "platform/XKeyboardState.h"
#include "screens/ScreenManager.h"
#include "screens/ScreenPattern.h"

namespace {

// The constructor binds the Cancel button's handler under this number, and ControllerKeyPressed
// looks up the key state under it, so both must use the same one.
constexpr int kKeysReleasedEvent = 11;

// Ties a row's caption prefix to its option and to the screen field with the key code, so that
// loading, captioning, checking and saving all run over one table.
struct Action {
    const char* prefix;
    const char* option;
    int32_t ControllerSetupScreen::*field;
};

// In row-key order, 1 to 5.
const Action kActions[] = {
    {"LEFT: ", "Main\\Options\\Controller\\Left", &ControllerSetupScreen::left_key},
    {"RIGHT: ", "Main\\Options\\Controller\\Right", &ControllerSetupScreen::right_key},
    {"UP: ", "Main\\Options\\Controller\\Up", &ControllerSetupScreen::up_key},
    {"DOWN: ", "Main\\Options\\Controller\\Down", &ControllerSetupScreen::down_key},
    {"SELECT OBJECT: ", "Main\\Options\\Controller\\Select", &ControllerSetupScreen::select_key},
};

// Row keys count from 1 and the table from 0: key 1 gives LEFT, key 5 SELECT OBJECT, and 0 or 6
// gives null. The bound 5 must match the table's length.
const Action* ActionOfRow(int row)
{
    return row >= 1 && row <= 5 ? &kActions[row - 1] : nullptr;
}

// `context` must hold a MenuFormControls pointer, as the constructor passes for the key event; the
// cast then goes down from that base to the screen.
ControllerSetupScreen* ScreenOf(void* context)
{
    return static_cast<ControllerSetupScreen*>(static_cast<MenuFormControls*>(context));
}

XListItems* ItemsOf(XCustomListView* list)
{
    return list == nullptr ? nullptr : list->GetItems();
}

void Rerender(XListItem* item)
{
    item->InvalidateStateCanvases();
    item->Update();
}

// Captions the rows from the fields, then dresses the list as a menu.
void CaptionRows(ControllerSetupScreen& screen)
{
    XListItems* items = ItemsOf(screen.MenuList);
    if (items == nullptr) {
        return;
    }
    for (items->First(); !items->AtEnd(); items->Next()) {
        XListItem* item = items->Current();
        // A null item or one whose key has no action keeps its caption.
        if (const Action* action = item == nullptr ? nullptr : ActionOfRow(item->GetKey())) {
            item->SetCaption(action->prefix + ControllerSetupScreen::ControllerKeyName(screen.*(action->field)));
        }
    }
}

// The list and the OK and Apply buttons are off while a row waits.
void SetWaiting(ControllerSetupScreen& screen, bool waiting)
{
    if (screen.MenuList != nullptr) {
        screen.MenuList->SetEnabled(!waiting);
        screen.MenuList->Paint();
        // Cancel takes the keyboard control because the key handler is bound to it, and the list
        // gets it back afterwards. The casts give both branches the one type that the conditional
        // operator needs.
        XControl::ChangeKeyboardControl(waiting ? static_cast<XControl*>(screen.CancelButtton)
                                                : static_cast<XControl*>(screen.MenuList));
    }
    if (screen.ApplyButton != nullptr) {
        screen.ApplyButton->SetEnabled(!waiting);
    }
    if (screen.OKButton != nullptr) {
        screen.OKButton->SetEnabled(!waiting);
    }
}

} // namespace

ControllerSetupScreen::ControllerSetupScreen(XControl* parent) : ControllerForm(parent)
{
    // The fields must be loaded before CaptionRows, which builds the captions from them.
    for (const Action& action : kActions) {
        this->*(action.field) = StrToInt(OptionsStore::GetOption(action.option));
    }
    CaptionRows(*this);
    DecorateMenuList(this->MenuList);
    SetUpPanels(*this, &SlideInPanels, false);
    BindClick(this->MenuList, &ControllerStartKeyEntry, this);
    BindClick(this->CancelButtton, &BackToOptions, this);
    if (this->CancelButtton != nullptr) {
        auto* context = static_cast<MenuFormControls*>(this);
        this->CancelButtton->SetEventHandler(kKeysReleasedEvent, new EventHandler(&ControllerKeyPressed, context),
                                             nullptr);
    }
    BindClick(this->ApplyButton, &ControllerApply, this);
    BindClick(this->OKButton, &ControllerOk, this);
    StartSlide(*this);
}

std::string ControllerSetupScreen::ControllerKeyName(int32_t code)
{
    return IKeyboardDevice::KeyName(code);
}

// The waiting row's field is 0, so its former key counts as free: if LEFT had 30, pressing 30
// again is accepted, while the key of UP is refused. Code 0 is refused too as long as a row waits.
bool ControllerSetupScreen::ControllerKeyIsFree(int32_t code) const
{
    for (const Action& action : kActions) {
        if (this->*(action.field) == code) {
            return false;
        }
    }
    return true;
}

void ControllerSetupScreen::ControllerSave()
{
    bool written = false;
    for (const Action& action : kActions) {
        // A field of 0 means no key, and the stored option is then left as it is. When all five
        // are 0, nothing is saved.
        if (int32_t code = this->*(action.field); code != 0) {
            OptionsStore::SetOption(action.option, IntToStr(code));
            written = true;
        }
    }
    if (written) {
        // A failed save is reported by the store.
        OptionsStore::Save();
    }
}

void ControllerStartKeyEntry(void* context)
{
    ControllerSetupScreen* screen = ScreenOf(context);
    if (screen == nullptr) {
        return;
    }
    if (XListItems* items = ItemsOf(screen->MenuList)) {
        if (XListItem* hovered = items->GetSelectedItem()) {
            hovered->SetSelected(false);
        }
        XListItem* pushed = items->GetPushedItem();
        // The row stays pushed while the screen waits; that is how ControllerKeyPressed finds the
        // row the key is for.
        if (pushed != nullptr && !pushed->GetCaption().empty()) {
            if (const Action* action = ActionOfRow(pushed->GetKey())) {
                // The prefix becomes a std::string first, since two character pointers cannot be
                // added.
                pushed->SetCaption(std::string(action->prefix) + "<Enter key>");
                // Clears only the field, which frees the old key for any row. The stored option
                // stays, so Cancel loses nothing.
                screen->*(action->field) = 0;
            }
            Rerender(pushed);
        }
    }
    SetWaiting(*screen, true);
}

void ControllerKeyPressed(void* context)
{
    ControllerSetupScreen* screen = ScreenOf(context);
    if (screen == nullptr || screen->CancelButtton == nullptr) {
        return;
    }
    auto* keys = dynamic_cast<XKeyboardState*>(screen->CancelButtton->GetEventHandler(kKeysReleasedEvent));
    if (keys == nullptr) {
        return;
    }
    int32_t code = keys->NextKey(true);
    std::string name = ControllerSetupScreen::ControllerKeyName(code);
    // A key without a name or one already in use returns before SetWaiting, so the screen goes on
    // waiting for another.
    if (name.empty() || !screen->ControllerKeyIsFree(code)) {
        return;
    }
    if (XListItems* items = ItemsOf(screen->MenuList)) {
        if (XListItem* pushed = items->GetPushedItem()) {
            if (!pushed->GetCaption().empty()) {
                // The row goes from pushed to selected, so it no longer counts as the one waiting
                // for a key.
                pushed->SetPushed(false);
                pushed->SetSelected(true);
                if (const Action* action = ActionOfRow(pushed->GetKey())) {
                    pushed->SetCaption(action->prefix + name);
                    screen->*(action->field) = code;
                }
            }
            Rerender(pushed);
        }
    }
    SetWaiting(*screen, false);
}

// The button is off while a row waits, so a click cannot save in the middle of a key entry.
void ControllerApply(void* context)
{
    ControllerSetupScreen* screen = ScreenOf(context);
    if (screen != nullptr && screen->ApplyButton != nullptr) {
        screen->ControllerSave();
    }
}

void ControllerOk(void* context)
{
    ControllerSetupScreen* screen = ScreenOf(context);
    if (screen != nullptr && screen->OKButton != nullptr) {
        // Saves before the switch, as the codes are fields of this screen.
        screen->ControllerSave();
        ScreenManager::SwitchTo("OPTIONS");
    }
}
