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
#include "platform/XEnvironment.h"
#include "platform/XFont.h"

#include <algorithm>

namespace {
constexpr int form_height = 175;
constexpr int button_width = 185;
constexpr int button_height = 53;
constexpr int button_top = 75;
constexpr int button_offset = 106;
constexpr int z_above_form = 100;
constexpr int text_top = 5;
constexpr int text_margin = 30;
} // namespace

ConfirmationDialog::ConfirmationDialog(XControl* x_parent, const std::string& x_text, int x_kind)
{
    this->kind = x_kind;
    this->result = Unanswered();
    XControl* owner = x_parent ? x_parent : static_cast<XControl*>(XEnvironment::GetDesktop());
    if (!owner || (x_kind != kind_question && x_kind != kind_notice))
        return;
    int width = x_kind == kind_question ? 650 : 450;
    int z_order = XForm::NextFormZOrder();
    this->form = new XForm(owner, z_order, (owner->GetWidth() - width) / 2, (owner->GetHeight() - 150) / 2, width,
                           form_height, "Confirmation", 0, false, true, xfs_normal, true);
    this->form->Hide();
    this->form->SetEventHandler(16, new EventHandler(&ConfirmationDialog::OnFormHide, this), nullptr);
    this->form->SetTag(this->form);
    XControl* client = this->form->GetClientArea();
    if (client)
        client->SetTexture(ResolvedResource("$CurrentDir\\$Fill", "\\dialog.bmp"));
    XConstraints bounds;
    bounds.SetMinLeft(0);
    bounds.SetMaxLeft(XEnvironment::GetScreenWidth() - width);
    bounds.SetMinTop(XForm::GetTitleBarHeight());
    bounds.SetMaxTop(XEnvironment::GetScreenHeight() - form_height);
    bounds.SetMinWidth(-1);
    bounds.SetMaxWidth(-1);
    bounds.SetMinHeight(-1);
    bounds.SetMaxHeight(-1);
    this->form->SetConstraints(bounds);
    if (!client)
        client = this->form;

    for (XLabel** line : {&this->label, &this->second_label}) {
        *line = new XLabel(client, z_order + z_above_form, 15, 15, 0, 0, true);
        this->form->AddControl(*line);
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
        delete static_cast<XForm*>(this->form->GetTag());
        this->form = nullptr;
    }
}

namespace {

// The label's caption in the machine face of one size; its drawn width.
int SetLine(XLabel* x_label, int x_size, const std::string& x_text)
{
    XFont* font = x_label->GetFont();
    if (font != nullptr) {
        font->SetFontName(ResolvedResource("$CurrentDir\\$Fonts", "\\machine_" + std::to_string(x_size) + ".eng"));
        font->SetSize(x_size);
    }
    x_label->MarkChanged(false);
    x_label->SyncFonts();
    x_label->SetCaption(x_text);
    x_label->Update();
    return x_label->GetWidth();
}

// The space that splits the text into the two most even lines; npos
// without a space.
std::size_t EvenBreak(const std::string& x_text)
{
    std::size_t best = std::string::npos;
    for (std::size_t at = x_text.find(' '); at != std::string::npos; at = x_text.find(' ', at + 1)) {
        auto longer = [&](std::size_t a) { return std::max(a, x_text.size() - a - 1); };
        if (best == std::string::npos || longer(at) < longer(best))
            best = at;
    }
    return best;
}

} // namespace

void ConfirmationDialog::FitFont(const std::string& x_text)
{
    if (this->label == nullptr || this->second_label == nullptr || this->form == nullptr)
        return;
    // The biggest of the machine faces that leaves a margin on both sides,
    // on one line; else the biggest whose two lines fit above the buttons.
    const int room = this->form->GetWidth() - 2 * text_margin;
    constexpr int sizes[] = {58, 48, 40, 32, 24, 20};
    bool one_line = false;
    for (int size : sizes) {
        if (SetLine(this->label, size, x_text) <= room) {
            one_line = true;
            break;
        }
    }
    this->label->SetTop(text_top);
    this->second_label->SetVisible(!one_line);
    if (one_line) {
        SetLine(this->second_label, sizes[0], "");
        return;
    }
    std::size_t at = EvenBreak(x_text);
    std::string first = at == std::string::npos ? x_text : x_text.substr(0, at);
    std::string second = at == std::string::npos ? std::string() : x_text.substr(at + 1);
    for (int size : sizes) {
        int widest = std::max(SetLine(this->label, size, first), SetLine(this->second_label, size, second));
        if (widest <= room && 2 * this->label->GetHeight() <= button_top - text_top)
            break;
    }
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
}

void ConfirmationDialog::Hide()
{
    if (!this->form)
        return;
    this->shown = false;
    this->form->Hide();
}

void ConfirmationDialog::SetText(const std::string& x_text)
{
    this->text = x_text;
    FitFont(x_text);
    CentreLabel();
    this->result = Unanswered();
}

void ConfirmationDialog::OnYesOk(void* x_context)
{
    auto* dialog = static_cast<ConfirmationDialog*>(x_context);
    if (!dialog || !dialog->form)
        return;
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
        button->SetPushed(false);
        button->SetSelected(false);
    }
    dialog->shown = false;
    dialog->hide_reported = true;
    dialog->form->OnChange();
}
