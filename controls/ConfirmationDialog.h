// The question (Yes and No) or notice (Ok) box on a form of its own,
// captioned "Confirmation". A screen builds it once, binds a handler to
// the change event (9) of GetForm, sets the text and shows it; in the
// handler it reads GetResult: 0 after Yes, 5 after Ok (the box is still
// shown), 7 once the box was hidden any other way, 1 or 6 before an
// answer. To close it after acting, the screen calls HideQuietly.
#pragma once

#include <string>

#include "core/XObject.h"

class XControl;
class XForm;
class XGraphButton;
class XLabel;

class ConfirmationDialog : public XObject {
public:
    enum Kind { kind_question = 0, kind_notice = 2 };
    enum Result {
        result_yes = 0,
        result_question_open = 1,
        result_ok = 5,
        result_notice_open = 6,
        result_dismissed = 7
    };

    // A null parent means the desktop; without either, or for another
    // kind, the dialog has no form and does nothing.
    ConfirmationDialog(XControl* x_parent, const std::string& x_text, int x_kind);
    ~ConfirmationDialog() override;

    void Show();
    // With the form's visibility events on, the change event fires inside
    // this call with the result 7.
    void Hide();
    // Hides the box without its change event (the screen has acted).
    void HideQuietly();
    // Moves the box sideways from the screen's middle, inside the screen,
    // as far as it must to cover the span from x_left to x_right (its left
    // end first where it cannot cover both).
    void CoverAcross(int x_left, int x_right);
    // A question whose Yes cannot be undone starts with the keys on No.
    void SetKeysStartOnNo(bool x_on) { this->keys_start_on_no = x_on; }
    bool IsShown() const { return this->shown; }
    // Empty until SetText (the constructor's text only shows).
    std::string GetText() const { return this->text; }
    // Shows and centres the text and resets the result to no answer.
    void SetText(const std::string& x_text);
    int GetResult() const { return this->result; }
    XForm* GetForm() const { return this->form; }
    // The Yes (or Ok) and No buttons and the label, owned by the form.
    XGraphButton* GetYesButton() const { return this->yes_button; }
    XGraphButton* GetNoButton() const { return this->no_button; }
    XLabel* GetLabel() const { return this->label; }
    // The text's second line, shown only when one line does not fit.
    XLabel* GetSecondLabel() const { return this->second_label; }

    static void OnYesOk(void* x_context);
    static void OnNo(void* x_context);
    static void OnFormHide(void* x_context);

private:
    XGraphButton* MakeButton(XControl* x_client, int x_z_order, int x_left, const std::string& x_folder,
                             void (*x_handler)(void*));
    // Shows the text whole: on one line in the biggest face that fits, else
    // split in two at a space.
    void FitFont(const std::string& x_text);
    void CentreLabel();
    int Unanswered() const { return this->kind == kind_question ? result_question_open : result_notice_open; }

    XForm* form = nullptr;
    std::string text;
    int result = result_question_open;
    int kind = kind_question;
    XLabel* label = nullptr;            // owned by the form
    XLabel* second_label = nullptr;     // owned by the form
    XGraphButton* yes_button = nullptr; // owned by the form; Ok in a notice
    XGraphButton* no_button = nullptr;  // owned by the form
    bool shown = false;
    bool keys_start_on_no = false;
    // Set by the hide handler, so No knows whether its hide already told
    // the screen.
    bool hide_reported = false;
};
