/*
 * Builds a text part, a button and a list, and ties them together through static event handlers
 * that get the box back as their void pointer. For drop-down 1 the list's visibility is itself the
 * open or closed state. Opening shows the list, starts a watch on presses and moves the focus. The
 * three ways of closing, CloseList, a second button release and a click on an item, each hide the
 * list, stop the watch and reset close_on_release. Painting is held back while changed is set, and
 * Update ends that.
 */
#include "controls/XCustomComboBox.h"

#include "controls/ControlSupport.h"
#include "controls/XCustomListBox.h"
#include "controls/XDesktop.h"
#include "controls/XEdit.h"
#include "controls/XGraphButton.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "controls/base/EventHandler.h"
#include "core/XPathResolver.h"
#include "platform/XDirectInputKeyboard.h"

// Set only by a button release that finds the list open. Each way of closing resets it, so one box
// does not leave it set for the next one that opens.
bool XCustomComboBox::close_on_release = false;

namespace {

void Bind(XControl* x_control, int x_event, EventHandler::Function x_function, void* x_box)
{
    x_control->SetEventHandler(x_event, new EventHandler(x_function, x_box), nullptr);
}

XCustomComboBox* Box(void* x_box)
{
    return static_cast<XCustomComboBox*>(x_box);
}

// Lets the active control do its exit work; nothing happens when none is active. It does not
// choose a successor: the callers set the new active control themselves afterwards.
void ExitActive()
{
    if (XControl* active = XControl::GetActiveControl())
        active->OnExit();
}

} // namespace

XCustomComboBox::XCustomComboBox(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height,
                                 int x_drop_down, bool x_changed)
    : XWinControl(x_owner, x_z_order, x_left, x_top, x_width, x_height)
{
    // Paint returns at once while this is false, so a child that asks its owner to repaint during
    // construction cannot reach parts that do not exist yet.
    this->created = false;
    this->changed = x_changed;
    this->deferred = false;
    this->drop_down = x_drop_down;
    this->edit = new XEdit(this, x_z_order + 1, 0, 0, x_width, x_height, true);
    this->edit->MarkChanged(false);
    this->edit->SetText("XComboBox");
    this->edit->MoveCaretToEnd();
    if (this->drop_down == 1)
        Bind(this->edit, 11, &XCustomComboBox::OnEditKeyUp, this);
    this->edit->Update();

    // The button leaves a gap of 2 at the right, above and below. In a box of 100 by 20 it starts
    // at 81, ends at 98 and runs from 2 to 18 in height.
    this->button = new XGraphButton(this, x_z_order + 2, x_width - 19, 2, 17, x_height - 4, false);
    this->button->XControl::SetCaption("XGraphButton");
    this->button->SetVisible(true);
    this->button->SetName("XComboBoxButton");
    this->button->SetTabStop(false);
    this->button->SetBevelOuter(2);
    this->button->SetBevelInner(2);
    this->button->SetOuterUpColor(0xC8D0D4);
    this->button->SetOuterDownColor(0x404040);
    this->button->SetInnerUpColor(0xFFFFFF);
    this->button->SetInnerDownColor(0x808080);
    this->button->SetBevelWidth(1);
    this->button->SetBorderWidth(0);
    if (this->drop_down == 0)
        this->button->SetVisible(false);
    this->button->SetCaption("");
    this->button->SetPicture(ResolvedResource("$CurrentDir\\$XCustomComboBox", "\\Default\\unactive.bmp"));
    this->button->SetSelectedPicture(ResolvedResource("$CurrentDir\\$XCustomComboBox", "\\Default\\active.bmp"));
    this->button->SetPushedPicture(ResolvedResource("$CurrentDir\\$XCustomComboBox", "\\Default\\push.bmp"));
    if (this->drop_down == 1) {
        Bind(this->button, 1, &XCustomComboBox::OnButtonMouseDown, this);
        Bind(this->button, 11, &XCustomComboBox::OnButtonKeyUp, this);
        Bind(this->button, 3, &XCustomComboBox::OnButtonMouseUp, this);
    }

    XControl::SetVisible(true);
    XCustomListBox::SetCreationDefault(0);
    // The pop-up list belongs to the desktop, so it is placed by absolute coordinates. The fixed
    // list shares the box's owner and is placed from the same origin as the box: a box at top 30
    // with height 20 puts it at top 50.
    if (this->drop_down == 1)
        this->list_box = new XCustomListBox(XDesktop::GetDesktop(), 0x7FFC0003, GetAbsLeft(), GetAbsTop() + x_height,
                                            x_width, 5, false);
    else
        this->list_box = new XCustomListBox(x_owner, x_z_order + 1, x_left, x_top + x_height, x_width, 5, false);
    XCustomListBox* list = this->list_box;
    list->MarkChanged(false);
    list->SetTabStop(false);
    list->SetSelectable(true);
    list->SetAutoSize(true);
    if (this->drop_down == 0) {
        list->SetVisible(true);
    } else {
        list->SetBevelOuter(2);
        list->SetBevelInner(0);
        list->SetOuterUpColor(0);
        list->SetOuterDownColor(0);
        list->SetInnerUpColor(0xFFFFFF);
        list->SetInnerDownColor(0x808080);
        list->SetBevelWidth(1);
        list->SetBorderWidth(0);
        list->SetVisible(false);
    }
    Bind(list, 12, &XCustomComboBox::OnListClick, this);
    if (this->drop_down == 1)
        Bind(list, 11, &XCustomComboBox::OnListKeyUp, this);
    list->SetColor(0xFFFFFF);
    list->SetTransparentColor(0);
    list->SetTransparent(false);
    list->Update();
    // Must be true before the first Paint below, which would otherwise return without drawing.
    this->created = true;
    XCustomComboBox::Paint();
}

XCustomComboBox::~XCustomComboBox()
{
    // The watch holds a pointer to this box, so it is stopped before anything is deleted; a later
    // press would otherwise call into a dead object.
    XControl::StopPressWatch(this);
    delete this->edit;
    delete this->button;
    delete this->list_box;
    this->edit = nullptr;
    this->button = nullptr;
    this->list_box = nullptr;
}

// Holds back painting until Update, which paints, or ClearChanged, which does not. The return
// value is just the argument handed back.
bool XCustomComboBox::MarkChanged(bool x_deferred)
{
    this->changed = true;
    this->deferred = x_deferred;
    return x_deferred;
}

bool XCustomComboBox::Update()
{
    this->changed = false;
    this->deferred = false;
    XCustomComboBox::Paint();
    return true;
}

bool XCustomComboBox::ClearChanged()
{
    this->changed = false;
    this->deferred = false;
    return true;
}

void XCustomComboBox::Paint()
{
    if (!this->created)
        return;
    XControl::Invalidate(true);
    // A held-back box has still been invalidated above, but it draws nothing and does not bother
    // its owner.
    if (this->changed)
        return;
    PaintBackground();
    PaintBevels();
    // Children are drawn over the background and bevels, and the owner is painted last so that it
    // works with the finished box.
    DrawChildren(this);
    if (GetRedrawParent() && GetOwner())
        GetOwner()->Paint();
}

XListItem* XCustomComboBox::AddItem(int x_key, std::string x_caption)
{
    return this->list_box ? this->list_box->AddItem(x_key, std::move(x_caption)) : nullptr;
}

void XCustomComboBox::SetWidth(int x_width)
{
    if (XCustomListBox* list = this->list_box) {
        list->MarkChanged(false);
        // Auto-size is switched off while the width is set, then it and the visibility are put
        // back as they were, so a closed list stays closed after a resize.
        bool auto_size = list->GetAutoSize();
        bool shown = list->IsVisible();
        list->SetAutoSize(false);
        list->SetWidth(x_width);
        if (list->GetItems())
            list->GetItems()->UpdateItems(false);
        list->SetVisible(shown);
        list->SetAutoSize(auto_size);
        list->Update();
    }
    XControl::SetWidth(x_width);
    if (this->edit) {
        this->edit->SetWidth(x_width);
        this->edit->Paint();
        // Keeps the button inside the edit's right bevel and border. With width 120, a button 17
        // wide, bevel 1 and border 0 its left becomes 102.
        if (this->button)
            this->button->SetLeft(x_width - this->button->GetWidth() - this->edit->GetBevelWidth() -
                                  this->edit->GetBorderWidth());
    }
}

void XCustomComboBox::SetHeight(int x_height)
{
    XControl::SetHeight(x_height);
    if (this->edit) {
        this->edit->SetHeight(x_height);
        this->edit->Paint();
    }
    // Taking off 4 keeps the gap of 2 above and below that the constructor set up.
    if (this->button)
        this->button->SetHeight(x_height - 4);
}

// Needs a list box; the callers test for one first.
void XCustomComboBox::PlaceListUnderBox()
{
    this->list_box->SetTop(GetAbsTop() + GetHeight());
    this->list_box->SetLeft(GetAbsLeft());
}

void XCustomComboBox::OpenList()
{
    ExitActive();
    // The list is shown before the watch starts, because OnPressAnywhere drops the watch when it
    // finds the list hidden.
    this->list_box->SetVisible(true);
    WatchWhileOpen();
    XControl::SetActiveControl(this->list_box);
    XControl::SelectKeyboardControl(this->list_box);
}

void XCustomComboBox::WatchWhileOpen()
{
    // With drop-down 0 the list stays open for good, so there is nothing to watch for.
    if (this->drop_down == 1)
        XControl::WatchPresses(this, &XCustomComboBox::OnPressAnywhere);
}

// Closed without a choice: the keys go back to the button, not to the
// hidden list.
void XCustomComboBox::CloseList()
{
    XControl::StopPressWatch(this);
    close_on_release = false;
    this->list_box->SetVisible(false);
    if (this->button) {
        // Focus moves to the button only if the list still holds it, so a press that has already
        // given it to another control is not undone.
        if (XControl::GetKeyboardControl() == this->list_box)
            XControl::SelectKeyboardControl(this->button);
        if (XControl::GetActiveControl() == this->list_box)
            XControl::SetActiveControl(this->button);
    }
    XCustomComboBox::Paint();
}

void XCustomComboBox::OnPressAnywhere(void* x_box, XControl* x_pressed)
{
    XCustomComboBox* box = Box(x_box);
    // A list hidden in some other way ends its watch at the next press.
    if (!box->list_box || !box->list_box->IsVisible()) {
        XControl::StopPressWatch(box);
        return;
    }
    // The button's own release closes the list (or arms the close).
    for (XControl* control = x_pressed; control != nullptr; control = control->GetOwner()) {
        // Walking up the owners makes a press on a child of the list or the button count as
        // inside. A null x_pressed skips the loop and closes the list.
        if (control == box->list_box || control == box->button)
            return;
    }
    box->CloseList();
}

void XCustomComboBox::OnListKeyUp(void* x_box)
{
    XCustomComboBox* box = Box(x_box);
    XKeyboardState* record = box->list_box ? controls::KeyRecord(box->list_box, ev_key_up) : nullptr;
    if (box->list_box->IsVisible() && controls::KeyReleased(record, key_escape))
        box->CloseList();
}

// Works as a toggle together with OnButtonMouseUp. The first press opens the list, and its release
// finds the list open with close_on_release false, so it only sets the flag. The second press
// finds the list open and leaves it; its release sees the flag and closes the list.
void XCustomComboBox::OnButtonMouseDown(void* x_box)
{
    XCustomComboBox* box = Box(x_box);
    if (box->list_box && !box->list_box->IsVisible()) {
        int x = 0;
        int y = 0;
        if (box->edit) {
            // The list sits on the desktop and does not scroll with the box, so the ancestors'
            // scrolling is taken off. An edit at absolute top 300, scrolled by 40 and 20 high,
            // gives 280.
            y = box->edit->GetAbsTop() - XControl::GetAncestorScrollY(box->edit) + box->edit->GetHeight();
            x = box->edit->GetAbsLeft();
        }
        box->list_box->SetTop(y);
        box->list_box->SetLeft(x);
        box->OpenList();
    }
    // The qualified call runs this class's Paint even when a derived class overrides it.
    box->XCustomComboBox::Paint();
}

void XCustomComboBox::OnButtonKeyUp(void* x_box)
{
    XCustomComboBox* box = Box(x_box);
    XKeyboardState* record = box->button ? controls::KeyRecord(box->button, ev_key_up) : nullptr;
    bool opens = false;
    for (int code : {controls::key_enter, controls::key_keypad_enter, controls::key_down, controls::key_keypad_2})
        opens = opens || controls::KeyReleased(record, code);
    if (opens) {
        XDirectInputKeyboard::ClearKeys();
        if (box->list_box && !box->list_box->IsVisible()) {
            box->PlaceListUnderBox();
            box->list_box->SetVisible(true);
            close_on_release = false;
            box->OpenList();
        }
    }
    box->XCustomComboBox::Paint();
}

void XCustomComboBox::OnButtonMouseUp(void* x_box)
{
    XCustomComboBox* box = Box(x_box);
    if (XCustomListBox* list = box->list_box) {
        // A list still hidden when the button is let go is opened here. Unlike OpenList this moves
        // only the active control and leaves the keyboard where it is.
        if (!list->IsVisible()) {
            box->PlaceListUnderBox();
            ExitActive();
            list->SetVisible(true);
            box->WatchWhileOpen();
            XControl::SetActiveControl(list);
        } else if (close_on_release) {
            ExitActive();
            XControl::SetActiveControl(box);
            list->SetVisible(false);
            XControl::StopPressWatch(box);
            close_on_release = false;
        } else {
            close_on_release = true;
        }
    }
    box->XCustomComboBox::Paint();
}

void XCustomComboBox::OnEditKeyUp(void* x_box)
{
    XCustomComboBox* box = Box(x_box);
    XKeyboardState* record = box->edit ? controls::KeyRecord(box->edit, ev_key_up) : nullptr;
    bool down = controls::KeyReleased(record, controls::key_down) ||
                (controls::NumLockOn() && controls::KeyReleased(record, controls::key_keypad_2));
    if (!down || !box->list_box || box->list_box->IsVisible())
        return;
    box->list_box->SetVisible(true);
    box->WatchWhileOpen();
    // The keyboard's holder exits before the list takes over and enters. The active control is
    // left alone here.
    if (XControl* keyboard = XControl::GetKeyboardControl())
        keyboard->OnExit();
    XControl::SelectKeyboardControl(box->list_box);
    box->list_box->OnEnter();
    box->XCustomComboBox::Paint();
}

void XCustomComboBox::OnListClick(void* x_box)
{
    XCustomComboBox* box = Box(x_box);
    XListItems* items = box->list_box ? box->list_box->GetItems() : nullptr;
    XListItem* pushed = items ? items->GetPushedItem() : nullptr;
    if (!pushed || !box->edit)
        return;
    // The caption is read before UnpushAll below, after which no pushed item could be asked for
    // it.
    box->edit->SetText(pushed->GetCaption());
    box->edit->MoveCaretToEnd();
    box->edit->Paint();
    // A list that stays open keeps its item pushed, which leaves the choice visible.
    if (box->drop_down != 1)
        return;
    // The next opening then starts without a pushed item.
    items->UnpushAll();
    box->list_box->Paint();
    close_on_release = false;
    box->list_box->SetVisible(false);
    XControl::StopPressWatch(box);
    // Focus returns to the button, where Enter or Down can open the list again.
    if (box->button) {
        XControl::SetActiveControl(box->button);
        XControl::SelectKeyboardControl(box->button);
    }
    box->XCustomComboBox::Paint();
}
