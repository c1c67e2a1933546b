/*
 * Keeps the rows of delivered diamond colours and places them on a panel. AddEntry makes a row's
 * three controls and Layout then stacks the shown rows and restarts their animations. SetDelivered
 * changes a row's check box, and IsDelivered and AllDelivered read the answer back from there, so
 * deleting the rows also forgets the deliveries.
 */
#include "game/DiamondIndicator.h"

#include "controls/ControlLooks.h"
#include "controls/XCheckBox.h"
#include "controls/XImage.h"
#include "controls/XLabel.h"
#include "controls/XPanel.h"
#include "core/XPathResolver.h"
#include "platform/AnimationLibrary.h"
#include "platform/XCanvas.h"

namespace {

// Row controls are shown only: the player never presses them.
template <class Control>
Control* MakeRowControl(XPanel* panel, int left, int top)
{
    auto* control = new Control(panel, panel->GetZOrder() + 100, left, top, 0, 0, false);
    control->SetEnabled(false);
    control->SetTabStop(false);
    return control;
}

} // namespace

// Makes all three controls or, without a panel, none; the pointers then stay null, which the other
// methods test for.
DiamondIndicatorEntry::DiamondIndicatorEntry(XPanel* x_panel, int32_t x_colour, bool x_delivered) : colour(x_colour)
{
    if (x_panel == nullptr) {
        return;
    }
    std::string number = std::to_string(x_colour);
    // Colour 1 starts at 55 * 1 - 40 = 15, the same as kFirstRowTop, and colour 2 at 70. Layout
    // replaces this place with a packed one.
    int top = DiamondIndicator::kRowStep * x_colour - 40;

    this->image = MakeRowControl<XImage>(x_panel, 15, top + 3);
    this->image->SetPicture(ResolveAliases("$CurrentDir\\$Diamond") + "\\" + number + "\\default.bmp");
    this->image->SetColor(0);
    this->image->SetTransparentColor(0);
    this->image->SetTransparent(true);
    this->image->Update();

    this->label = MakeRowControl<XLabel>(x_panel, 85, top);
    SetBigFont(this->label->GetFont(), "\\golden.bmp");
    this->label->SetCaption("-");
    this->label->Update();

    this->check_box = MakeRowControl<XCheckBox>(x_panel, 130, top);
    this->check_box->SetChecked(x_delivered);
    this->check_box->SetCaption("");
    this->check_box->Update();
}

DiamondIndicatorEntry::~DiamondIndicatorEntry()
{
    // The animation library lets go of the image while the control still exists; the deletes below
    // accept null pointers.
    if (this->image != nullptr) {
        AnimationLibrary::ResetControlFrame(this->image);
    }
    delete this->image;
    delete this->label;
    delete this->check_box;
}

std::string DiamondIndicatorEntry::AnimationName() const
{
    return ResolveAliases("$CurrentDir\\$DiamondAnimation") + "\\Complete\\" + std::to_string(this->colour);
}

void DiamondIndicatorEntry::PlayAnimation()
{
    // The animation name is kept on the canvas, so without an image or a canvas there is nothing
    // to play it on.
    if (this->image == nullptr || this->image->GetCanvas() == nullptr) {
        return;
    }
    // One state per animation name: the row shows the same frames as a
    // delivered diamond of its colour on the board.
    std::string name = AnimationName();
    // The old frame is reset before the canvas gets the name, and Attach comes after the name is
    // set. The calls below then address the animation by that name, not by this control.
    AnimationLibrary::ResetControlFrame(this->image);
    this->image->GetCanvas()->SetAnimationName(name);
    AnimationLibrary::Attach(this->image);
    AnimationLibrary::Rewind(name);
    AnimationLibrary::SetPlaying(name, true);
    AnimationLibrary::SetLoop(name, true, 3000);
    AnimationLibrary::SetBackward(name);
}

DiamondIndicator::DiamondIndicator(XControl* x_owner)
{
    if (x_owner == nullptr) {
        return;
    }
    this->owner = x_owner;
    this->entries = new ObjectMap<int32_t, DiamondIndicatorEntry>(true);
    // An owner 800 wide and 600 high gives a left edge of 800 - 200 = 600 and a top of (600 - 250)
    // / 2 = 175.
    this->panel = new XPanel(x_owner, x_owner->GetZOrder() + 100, x_owner->GetWidth() - kWidth,
                             (x_owner->GetHeight() - kHeight) / 2, kWidth, kHeight, false);
    DressPanel();
    this->panel->Update();
}

DiamondIndicator::~DiamondIndicator()
{
    // Rows first: the panel orphans its children, it does not delete them.
    delete this->entries;
    this->entries = nullptr;
    delete this->panel;
    this->panel = nullptr;
}

void DiamondIndicator::DressPanel()
{
    this->panel->SetColor(0);
    this->panel->SetBevelsShown(false);
    GiveFramedLook(this->panel);
    this->panel->SetTransparent(true);
}

void DiamondIndicator::AddEntry(int32_t colour, bool delivered)
{
    if (this->entries != nullptr && !this->entries->Contains(colour)) {
        this->entries->Add(colour, new DiamondIndicatorEntry(this->panel, colour, delivered));
    }
    // Runs even when the colour already had its row, so a repeated colour still restarts the
    // animations of the shown rows.
    Layout();
}

DiamondIndicatorEntry* DiamondIndicator::GetEntry(int32_t colour)
{
    return this->entries != nullptr ? this->entries->Peek(colour) : nullptr;
}

int32_t DiamondIndicator::GetRowCount() const
{
    return this->entries != nullptr ? static_cast<int32_t>(this->entries->GetCount()) : 0;
}

// A colour without a row is ignored, so a delivery never adds one.
void DiamondIndicator::SetDelivered(int32_t colour, bool delivered)
{
    DiamondIndicatorEntry* entry = GetEntry(colour);
    if (entry != nullptr && entry->check_box != nullptr) {
        entry->check_box->SetChecked(delivered);
    }
}

bool DiamondIndicator::IsDelivered(int32_t colour)
{
    DiamondIndicatorEntry* entry = GetEntry(colour);
    return entry != nullptr && entry->check_box != nullptr && entry->check_box->IsChecked();
}

bool DiamondIndicator::AllDelivered()
{
    // Without this test a panel with no rows would fall through the loop and count as fully
    // delivered.
    if (this->entries == nullptr || this->entries->IsEmpty()) {
        return false;
    }
    for (const auto& [colour, holder] : *this->entries) {
        DiamondIndicatorEntry* entry = holder.object;
        if (entry == nullptr) {
            continue;
        }
        if (entry->check_box == nullptr || !entry->check_box->IsChecked()) {
            return false;
        }
    }
    return true;
}

void DiamondIndicator::Reset()
{
    // The map owns its rows, so deleting it deletes their controls too. AllDelivered answers false
    // until new rows are added.
    delete this->entries;
    this->entries = new ObjectMap<int32_t, DiamondIndicatorEntry>(true);
}

void DiamondIndicator::Show(bool visible)
{
    if (this->panel != nullptr) {
        this->panel->SetVisible(visible);
    }
}

int DiamondIndicator::GetTop() const
{
    return this->panel != nullptr ? this->panel->GetTop() : 0;
}

int DiamondIndicator::GetHeight() const
{
    return this->panel != nullptr ? this->panel->GetHeight() : 0;
}

void DiamondIndicator::Layout()
{
    if (this->entries == nullptr) {
        return;
    }
    // The position moves on only past a row that was placed, so a hidden row leaves no gap: with
    // the second of three rows hidden, the others stand at 15 and 70.
    int top = kFirstRowTop;
    for (const auto& [colour, holder] : *this->entries) {
        DiamondIndicatorEntry* entry = holder.object;
        // The label stands for the whole row: the constructor makes the three controls together,
        // so a label means that the image and the check box exist too.
        if (entry == nullptr || entry->label == nullptr || !entry->label->IsVisible()) {
            continue;
        }
        entry->image->SetTop(top + 3);
        entry->label->SetTop(top);
        entry->check_box->SetTop(top);
        entry->PlayAnimation();
        top += kRowStep;
    }
}
