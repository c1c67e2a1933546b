/*
 * Builds a modal-looking box from a form, two caption labels and one or two picture buttons, and
 * turns clicks and hides into a result plus the form's change event. The constructor creates the
 * controls once; later texts go through FitFont, which picks the face and line split, and then
 * CentreLabel, which needs the final widths. The static handlers receive the dialog as their
 * context, store the result first and fire the change event last, since the listener reads the
 * result inside that call. Methods that use the form return early when it was not built.
 */
#include "controls/ConfirmationDialog.h"

#include "controls/ControlLooks.h"
#include "controls/XDesktop.h"
#include "controls/XForm.h"
#include "controls/XGraphButton.h"
#include "controls/XLabel.h"
#include "controls/base/EventHandler.h"
#include "controls/base/XConstraints.h"
#include "core/XPathResolver.h"
#include "platform/GlyphSet.h"
#include "platform/TextFit.h"
#include "platform/XEnvironment.h"
#include "platform/XFont.h"

#include <algorithm>

namespace {
constexpr int form_height = 175;
constexpr int button_width = 185;
constexpr int button_height = 53;
constexpr int button_top = 75;
// How far Yes moves left and No moves right of the centred place. In a question 650 wide the
// centred left is (650 - 185) / 2 = 232, so Yes starts at 126 and No at 338, with 27 pixels
// between them.
constexpr int button_offset = 106;
constexpr int z_above_form = 100;
constexpr int text_top = 5;
constexpr int text_margin = 30;
} // namespace

ConfirmationDialog::ConfirmationDialog(XControl* x_parent, const std::string& x_text, int x_kind)
{
    this->kind = x_kind;
    // Unanswered reads kind, so kind has to be set before this. Both are set even when the return
    // below leaves the dialog without a form.
    this->result = Unanswered();
    XControl* owner = x_parent ? x_parent : static_cast<XControl*>(XEnvironment::GetDesktop());
    if (!owner || (x_kind != kind_question && x_kind != kind_notice))
        return;
    int width = x_kind == kind_question ? 650 : 450;
    int z_order = XForm::NextFormZOrder();
    this->form = new XForm(owner, z_order, (owner->GetWidth() - width) / 2, (owner->GetHeight() - 150) / 2, width,
                           form_height, "Confirmation", 0, false, true, xfs_normal, true);
    // Hidden before the hide handler is attached, so this first hide cannot reach OnFormHide and
    // count as a dismissal.
    this->form->Hide();
    this->form->SetEventHandler(16, new EventHandler(&ConfirmationDialog::OnFormHide, this), nullptr);
    // The destructor deletes the form through this tag, so the tag must go on pointing at the form
    // as long as the dialog lives.
    this->form->SetTag(this->form);
    XControl* client = this->form->GetClientArea();
    if (client)
        client->SetTexture(ResolvedResource("$CurrentDir\\$Fill", "\\dialog.bmp"));
    XConstraints bounds;
    bounds.SetMinLeft(0);
    // On a screen 1024 wide a question can go no further right than 374, where its right edge
    // meets the screen's.
    bounds.SetMaxLeft(XEnvironment::GetScreenWidth() - width);
    bounds.SetMinTop(XForm::GetTitleBarHeight());
    bounds.SetMaxTop(XEnvironment::GetScreenHeight() - form_height);
    bounds.SetMinWidth(-1);
    bounds.SetMaxWidth(-1);
    bounds.SetMinHeight(-1);
    bounds.SetMaxHeight(-1);
    this->form->SetConstraints(bounds);
    // Without a client area the labels and buttons are built on the form itself, which then does
    // not get the dialog texture.
    if (!client)
        client = this->form;

    for (XLabel** line : {&this->label, &this->second_label}) {
        *line = new XLabel(client, z_order + z_above_form, 15, 15, 0, 0, true);
        this->form->AddControl(*line);
        // The face and size set here are replaced by FitFont; the fill texture is what stays for
        // the lettering.
        if (XFont* font = (*line)->GetFont())
            SetBigFont(font, "\\all_colors2.bmp");
        (*line)->SetEnabled(false);
    }
    FitFont(x_text);
    CentreLabel();

    if (x_kind == kind_question) {
        int middle = (width - button_width) / 2;
        this->yes_button =
            MakeButton(client, z_order + z_above_form, middle - button_offset, "\\Yes", &ConfirmationDialog::OnYesOk);
        this->no_button =
            MakeButton(client, z_order + z_above_form, middle + button_offset, "\\No", &ConfirmationDialog::OnNo);
    } else {
        this->yes_button = MakeButton(client, z_order + z_above_form, (width - button_width) / 2, "\\Ok",
                                      &ConfirmationDialog::OnYesOk);
    }
    this->result = Unanswered();
    this->form->Update();
}

XGraphButton* ConfirmationDialog::MakeButton(XControl* x_client, int x_z_order, int x_left, const std::string& x_folder,
                                             void (*x_handler)(void*))
{
    // The form owns the button once it is added; the dialog keeps only a plain pointer. The
    // handler is bound to this dialog, so x_handler must cast its context back to
    // ConfirmationDialog.
    auto* button = new XGraphButton(x_client, x_z_order, 0, 0, button_width, button_height, true);
    this->form->AddControl(button);
    button->SetTop(button_top);
    button->SetTransparentColor(0);
    button->SetTransparent(true);
    button->SetTabStop(true);
    button->SetLeft(x_left);
    button->SetBevelWidth(0);
    button->SetBorderWidth(0);
    std::string folder = ResolvedResource("$CurrentDir\\$Buttons", x_folder);
    button->SetPicture(folder + "\\unactive.bmp");
    button->SetSelectedPicture(folder + "\\selected.bmp");
    button->SetPushedPicture(folder + "\\pushed.bmp");
    button->SetEventHandler(12, new EventHandler(x_handler, this), nullptr);
    button->Update();
    return button;
}

ConfirmationDialog::~ConfirmationDialog()
{
    if (this->form) {
        // The labels and buttons belong to the form and go with it, so deleting them here as well
        // would free them twice.
        delete static_cast<XForm*>(this->form->GetTag());
        this->form = nullptr;
    }
}

namespace {

std::string MachineFace(int x_size)
{
    return ResolvedResource("$CurrentDir\\$Fonts", "\\machine_" + std::to_string(x_size) + ".eng");
}

void SetFace(XFont* x_font, int x_size)
{
    if (x_font == nullptr)
        return;
    x_font->SetFontName(MachineFace(x_size));
    x_font->SetSize(x_size);
}

// The label's caption in the machine face of one size.
void SetLine(XLabel* x_label, int x_size, const std::string& x_text)
{
    // The face goes in before the caption and Update comes last, because FitFont reads the label's
    // height and CentreLabel its width right afterwards.
    SetFace(x_label->GetFont(), x_size);
    x_label->MarkChanged(false);
    x_label->SyncFonts();
    x_label->SetCaption(x_text);
    x_label->Update();
}

} // namespace

void ConfirmationDialog::FitFont(const std::string& x_text)
{
    if (this->label == nullptr || this->second_label == nullptr || this->form == nullptr)
        return;
    // The biggest of the machine faces that leaves a margin on both sides,
    // on one line, or on two even lines above the buttons.
    LineRoom room;
    room.sizes = {58, 48, 40, 32, 24, 20};
    // A question leaves 650 - 60 = 590 pixels for a line and a notice 390; two lines have to share
    // the 75 - 5 = 70 pixels above the buttons.
    room.width = this->form->GetWidth() - 2 * text_margin;
    room.two_lines_height = button_top - text_top;
    room.even_break = true;
    FittedLines lines = FitLinesInFont(x_text, room, this->label->GetFont(), &MachineFace);
    // An empty second line is not enough: the first must also be the whole text, otherwise the
    // two-line layout below is used.
    const bool one_line = lines.second.empty() && lines.first == x_text;
    SetLine(this->label, lines.size, lines.first);
    this->second_label->SetVisible(!one_line);
    if (one_line) {
        this->label->SetTop(text_top);
        // Emptied as well as hidden, so the second half of an earlier, longer text does not stay
        // in the label.
        SetLine(this->second_label, room.sizes[0], "");
        return;
    }
    SetLine(this->second_label, lines.size, lines.second);
    int height = this->label->GetHeight();
    this->label->SetTop(std::max(0, (button_top - 2 * height) / 2));
    this->second_label->SetTop(this->label->GetTop() + height);
}

void ConfirmationDialog::CentreLabel()
{
    if (this->form == nullptr)
        return;
    for (XLabel* line : {this->label, this->second_label}) {
        if (line != nullptr)
            line->SetLeft((this->form->GetWidth() - line->GetWidth()) / 2);
    }
}

void ConfirmationDialog::Show()
{
    if (!this->form)
        return;
    this->shown = true;
    this->form->Show();
    // The keys move only once the form is shown. A notice has no No button, so the flag changes
    // nothing there.
    if (this->keys_start_on_no && this->no_button != nullptr) {
        XControl::ChangeKeyboardControl(this->no_button);
        XControl::SetActiveControl(this->no_button);
        this->no_button->OnEnter();
    }
}

void ConfirmationDialog::Hide()
{
    if (!this->form)
        return;
    this->shown = false;
    this->form->Hide();
}

void ConfirmationDialog::HideQuietly()
{
    if (!this->form)
        return;
    // With the events off the hide does not reach OnFormHide, so the result keeps the answer
    // already given instead of turning into 7. The events are switched on again afterwards
    // whatever their state was before.
    this->form->SetVisibilityEvents(false);
    Hide();
    this->form->SetVisibilityEvents(true);
}

void ConfirmationDialog::CoverAcross(int x_left, int x_right)
{
    if (!this->form)
        return;
    const int width = this->form->GetWidth();
    const int room = std::max(0, XEnvironment::GetScreenWidth() - width);
    // On a screen 1024 wide a question has room 374 and rests at 187. A span from 300 to 900 moves
    // it to 250, covering both ends; a span from 100 to 900 is too wide, so the left end wins and
    // the box goes to 100.
    int left = std::max(room / 2, x_right - width);
    left = std::min(left, x_left);
    this->form->SetLeft(std::clamp(left, 0, room));
}

void ConfirmationDialog::SetText(const std::string& x_text)
{
    this->text = x_text;
    FitFont(x_text);
    CentreLabel();
    // Clears the answer to the previous text, so a box used again does not report it for the new
    // one.
    this->result = Unanswered();
}

void ConfirmationDialog::OnYesOk(void* x_context)
{
    auto* dialog = static_cast<ConfirmationDialog*>(x_context);
    if (!dialog || !dialog->form)
        return;
    // Stored before OnChange because the screen's handler reads it during that call. The box is
    // left shown; closing it is up to the screen.
    dialog->result = dialog->kind == kind_question ? result_yes : result_ok;
    dialog->form->OnChange();
}

// The change event fires once: through the hide handler, or here when the
// form's visibility events are off.
void ConfirmationDialog::OnNo(void* x_context)
{
    auto* dialog = static_cast<ConfirmationDialog*>(x_context);
    if (!dialog || !dialog->form)
        return;
    // Cleared just before the hide, so that afterwards it tells whether this very hide ran
    // OnFormHide. If it did, the change event has already fired and must not fire again.
    dialog->hide_reported = false;
    dialog->form->Hide();
    if (!dialog->hide_reported) {
        dialog->result = result_dismissed;
        dialog->shown = false;
        dialog->form->OnChange();
    }
    dialog->hide_reported = false;
}

void ConfirmationDialog::OnFormHide(void* x_context)
{
    auto* dialog = static_cast<ConfirmationDialog*>(x_context);
    if (!dialog || !dialog->form)
        return;
    dialog->result = result_dismissed;
    for (XGraphButton* button : {dialog->yes_button, dialog->no_button}) {
        if (!button)
            continue;
        // The box can be shown again, so a button must not come back looking pushed or selected.
        button->SetPushed(false);
        button->SetSelected(false);
    }
    dialog->shown = false;
    // Set before OnChange, so the dialog's state is complete when the screen's handler runs inside
    // that call.
    dialog->hide_reported = true;
    dialog->form->OnChange();
}
