// The confirmation box: layout on an 800 x 600 desktop, the answers seen
// by the change handler, hiding with the visibility events on and off.
#include "ControlsHarness.h"

#include "controls/ConfirmationDialog.h"
#include "controls/XForm.h"
#include "controls/XGraphButton.h"
#include "controls/XLabel.h"
#include "controls/base/EventHandler.h"

namespace {

struct Seen {
    ConfirmationDialog* dialog = nullptr;
    std::vector<std::pair<int, bool>> calls; // result, shown
};

void OnChange(void* x_seen)
{
    auto* seen = static_cast<Seen*>(x_seen);
    seen->calls.emplace_back(seen->dialog->GetResult(), seen->dialog->IsShown());
}

} // namespace

class ConfirmationDialogTest : public ctest::ControlsTest {
protected:
    std::unique_ptr<ConfirmationDialog> Make(int x_kind, Seen& x_seen)
    {
        auto dialog = std::make_unique<ConfirmationDialog>(Desktop(), "Retry level?", x_kind);
        x_seen.dialog = dialog.get();
        if (dialog->GetForm())
            dialog->GetForm()->SetEventHandler(9, new EventHandler(&OnChange, &x_seen), nullptr);
        return dialog;
    }
    void ClickButton(XControl* x_button)
    {
        Click(x_button->GetAbsLeft() + x_button->GetWidth() / 2, x_button->GetAbsTop() + x_button->GetHeight() / 2);
        MoveTo(5, 5);
    }
};

TEST_F(ConfirmationDialogTest, LayoutOfBothKinds)
{
    Seen seen;
    auto question = Make(ConfirmationDialog::kind_question, seen);
    ASSERT_NE(question->GetForm(), nullptr);
    EXPECT_EQ(question->GetForm()->GetLeft(), 75);
    EXPECT_EQ(question->GetForm()->GetTop(), 225);
    EXPECT_EQ(question->GetForm()->GetWidth(), 650);
    EXPECT_EQ(question->GetYesButton()->GetLeft(), 126);
    EXPECT_EQ(question->GetNoButton()->GetLeft(), 338);
    EXPECT_EQ(question->GetResult(), 1);
    EXPECT_FALSE(question->IsShown());
    EXPECT_EQ(question->GetText(), ""); // the constructor's text only shows
    Seen notice_seen;
    auto notice = Make(ConfirmationDialog::kind_notice, notice_seen);
    EXPECT_EQ(notice->GetForm()->GetLeft(), 175);
    EXPECT_EQ(notice->GetForm()->GetTop(), 225);
    EXPECT_EQ(notice->GetYesButton()->GetLeft(), 132);
    EXPECT_EQ(notice->GetNoButton(), nullptr);
    EXPECT_EQ(notice->GetResult(), 6);
    Seen none_seen;
    auto other = Make(1, none_seen);
    EXPECT_EQ(other->GetForm(), nullptr);
    other->Show();
    EXPECT_FALSE(other->IsShown());
    question->SetText("Return to main menu?");
    XLabel* label = question->GetLabel();
    EXPECT_EQ(label->GetLeft(), (650 - label->GetWidth()) / 2);
    question->Show();
    Frame(2);
    ScreenSnapshot("confirmation_question");
}

// A text too wide for one line even in the smallest face goes on two,
// both inside the box above the buttons; a short one after it is one line
// again.
TEST_F(ConfirmationDialogTest, TooLongForOneLineTakesTwo)
{
    Seen seen;
    auto notice = Make(ConfirmationDialog::kind_notice, seen);
    const std::string text = "THE LEVEL FILE COULD NOT BE WRITTEN TO THE DISK";
    notice->SetText(text);
    XLabel* first = notice->GetLabel();
    XLabel* second = notice->GetSecondLabel();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsVisible());
    EXPECT_EQ(first->GetCaption() + " " + second->GetCaption(), text);
    for (XLabel* line : {first, second}) {
        EXPECT_GE(line->GetLeft(), 30) << line->GetCaption();
        EXPECT_LE(line->GetLeft() + line->GetWidth(), 450 - 30) << line->GetCaption();
    }
    EXPECT_GE(first->GetTop(), 0);
    EXPECT_LE(second->GetTop(), first->GetTop() + first->GetHeight());
    EXPECT_LE(second->GetTop() + second->GetHeight(), notice->GetYesButton()->GetTop());
    notice->Show();
    Frame(2);
    ScreenSnapshot("confirmation_two_lines");
    notice->SetText("PAUSE");
    EXPECT_FALSE(second->IsVisible());
    EXPECT_EQ(first->GetCaption(), "PAUSE");
}

// Yes answers 0 and stays shown; the screen then hides it quietly, which
// keeps the answer and tells nobody.
TEST_F(ConfirmationDialogTest, YesThenTheScreenHidesQuietly)
{
    Seen seen;
    auto dialog = Make(ConfirmationDialog::kind_question, seen);
    dialog->SetText("Retry level?");
    dialog->Show();
    Frame();
    ClickButton(dialog->GetYesButton());
    ASSERT_EQ(seen.calls.size(), 1u);
    EXPECT_EQ(seen.calls[0], std::make_pair(0, true));
    dialog->HideQuietly();
    EXPECT_EQ(seen.calls.size(), 1u);
    EXPECT_TRUE(dialog->GetForm()->GetVisibilityEvents());
    EXPECT_EQ(dialog->GetResult(), 0);
    EXPECT_FALSE(dialog->IsShown());
    // Asking again resets the answer.
    dialog->SetText("Load other level?");
    EXPECT_EQ(dialog->GetResult(), 1);
    EXPECT_EQ(dialog->GetText(), "Load other level?");
}

// No tells the screen once (result 7, not shown); so does a Hide with the
// visibility events on.
TEST_F(ConfirmationDialogTest, NoAndHideReportTheDismissalOnce)
{
    Seen seen;
    auto dialog = Make(ConfirmationDialog::kind_question, seen);
    dialog->Show();
    Frame();
    ClickButton(dialog->GetNoButton());
    ASSERT_EQ(seen.calls.size(), 1u);
    EXPECT_EQ(seen.calls[0], std::make_pair(7, false));
    EXPECT_FALSE(dialog->GetForm()->IsVisible());
    dialog->SetText("Retry level?");
    dialog->Show();
    dialog->Show(); // a second Show keeps it shown
    EXPECT_TRUE(dialog->IsShown());
    dialog->Hide();
    ASSERT_EQ(seen.calls.size(), 2u);
    EXPECT_EQ(seen.calls[1], std::make_pair(7, false));
}

// The keys start on Yes, or on No where Yes cannot be undone (Return
// and Escape on the question are played through the editor by the
// runner); showing it again starts them there again.
TEST_F(ConfirmationDialogTest, KeysStartOnYesOrOnNo)
{
    for (bool start_on_no : {false, true}) {
        SCOPED_TRACE(start_on_no ? "on No" : "on Yes");
        Seen seen;
        auto dialog = Make(ConfirmationDialog::kind_question, seen);
        dialog->SetKeysStartOnNo(start_on_no);
        for (int shown = 0; shown < 2; ++shown) {
            dialog->SetText("Replace level_3?");
            dialog->Show();
            Frame();
            XGraphButton* keys = start_on_no ? dialog->GetNoButton() : dialog->GetYesButton();
            XGraphButton* other = start_on_no ? dialog->GetYesButton() : dialog->GetNoButton();
            EXPECT_EQ(XControl::GetKeyboardControl(), keys);
            EXPECT_TRUE(keys->IsSelected());
            EXPECT_FALSE(other->IsSelected());
            dialog->HideQuietly();
        }
        EXPECT_TRUE(seen.calls.empty());
    }
}

TEST_F(ConfirmationDialogTest, OkAnswersFiveInANotice)
{
    Seen seen;
    auto dialog = Make(ConfirmationDialog::kind_notice, seen);
    dialog->SetText("PAUSE");
    dialog->Show();
    Frame();
    ClickButton(dialog->GetYesButton());
    ASSERT_EQ(seen.calls.size(), 1u);
    EXPECT_EQ(seen.calls[0], std::make_pair(5, true));
    ScreenSnapshot("confirmation_notice");
}

// The game's longest question and notice keep a margin inside their box,
// given at construction or later.
TEST_F(ConfirmationDialogTest, TextsKeepAMarginInsideTheBox)
{
    struct Row {
        const char* text;
        int kind;
    };
    const Row rows[] = {{"Return to main menu?", ConfirmationDialog::kind_question},
                        {"ACCESS DENIED!", ConfirmationDialog::kind_notice}};
    for (const Row& row : rows) {
        for (bool later : {false, true}) {
            ConfirmationDialog dialog(Desktop(), later ? "PAUSE" : row.text, row.kind);
            if (later)
                dialog.SetText(row.text);
            const XLabel* label = dialog.GetLabel();
            ASSERT_NE(label, nullptr);
            EXPECT_GE(label->GetLeft(), 20) << row.text << (later ? " (later)" : "");
            EXPECT_LE(label->GetLeft() + label->GetWidth(), dialog.GetForm()->GetWidth() - 20)
                << row.text << (later ? " (later)" : "");
        }
    }
}

// The 450-pixel notice on the 800-pixel screen moves from the middle
// (175) as far as it must to cover a span, its left end first, and never
// past the screen's edges.
TEST_F(ConfirmationDialogTest, CoverAcrossReachesBothEndsOfASpan)
{
    Seen seen;
    auto notice = Make(ConfirmationDialog::kind_notice, seen);
    ASSERT_NE(notice->GetForm(), nullptr);
    ASSERT_EQ(notice->GetForm()->GetWidth(), 450);
    struct Case {
        const char* name;
        int left, right;
        int box_left;
    };
    const Case cases[] = {
        {"inside the middle", 200, 600, 175},
        {"out to the right", 400, 780, 330},
        {"to the right edge", 500, 800, 350},
        {"past the right edge", 500, 900, 350},
        {"out to the left", 20, 400, 20},
        {"wider than the box", 100, 700, 100},
        {"past the left edge", -30, 300, 0},
    };
    for (const Case& c : cases) {
        notice->CoverAcross(c.left, c.right);
        EXPECT_EQ(notice->GetForm()->GetLeft(), c.box_left) << c.name;
    }
}
