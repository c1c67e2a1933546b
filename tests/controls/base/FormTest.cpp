// Forms on the real desktop: their parts, stacking and activation, the
// title-bar drag and the button bar, driven through the router.
#include "FormTestStage.h"

#include "controls/ControlCalls.h"
#include "controls/XDesktop.h"
#include "controls/XPanel.h"
#include "controls/XToolBar.h"
#include "controls/base/EventHandler.h"
#include "host/Events.h"

namespace formtest {
namespace {

using FormTest = FormStage;

// A style-1 form like the confirmation box, with a minimise button.
XForm* MakeDialog(XControl* x_owner, int x_left, int x_top, bool x_no_minimise = false)
{
    // x_owner must be an XForm, since it is cast to one below without a check. The z-order is
    // taken before the new form exists, so it does not count itself.
    auto* form = new XForm(x_owner, XForm::NextFormZOrder(), x_left, x_top, 450, 175, "Dialog", 0, false, true,
                           xfs_normal, x_no_minimise);
    // The owner form deletes it with its owned controls.
    static_cast<XForm*>(x_owner)->AddControl(form);
    form->Update();
    form->Show();
    return form;
}

// Click handler for the tests; x_counter must point to an int that is still alive whenever the
// handler runs.
void Count(void* x_counter)
{
    ++*static_cast<int*>(x_counter);
}

// Clicks at a point in screen coordinates. Frames run after each step so that the move, the press
// and the release are handled one after the other.
void ClickAt(FormStage& x_stage, int x_x, int x_y)
{
    x_stage.MoveTo(x_x, x_y);
    x_stage.Frame();
    x_stage.Press();
    x_stage.Frame(2);
    x_stage.Release();
    x_stage.Frame(2);
}

TEST_F(FormTest, PartsOfTheDesktopAndOfADialog)
{
    Start(800, 600);
    XDesktop* desktop = Desktop();
    ASSERT_NE(desktop->GetTitleBar(), nullptr);
    EXPECT_EQ(desktop->GetTitleBar()->GetWidth(), 800);
    EXPECT_EQ(desktop->GetTitleBar()->GetHeight(), 25);
    EXPECT_EQ(desktop->GetTitleBar()->GetZOrder(), 65534);
    ASSERT_NE(desktop->GetButtonBar(), nullptr);
    // Two buttons of 25 each end at the right edge: 800 - 2 * 25 = 750.
    EXPECT_EQ(desktop->GetButtonBar()->GetLeft(), 750);
    EXPECT_EQ(desktop->GetButtonBar()->GetTop(), 2);
    ASSERT_NE(desktop->GetCaptionBar(), nullptr);
    EXPECT_EQ(desktop->GetCaptionBar()->GetWidth(), 740);
    EXPECT_EQ(desktop->GetClientPanel(), nullptr);
    // Without a client panel the desktop is its own client area; the dialog below has a panel and
    // returns that.
    EXPECT_EQ(desktop->GetClientArea(), desktop);
    EXPECT_EQ(desktop->GetBevelOuter(), xbcNone);
    EXPECT_EQ(XForm::GetActiveForm(), desktop);

    // One form is alive, so the next one starts at (1 + 1) * 65535, above the desktop's title bar
    // at 65534.
    EXPECT_EQ(XForm::NextFormZOrder(), 131070);
    XForm* dialog = MakeDialog(desktop, 175, 200, true);
    EXPECT_EQ(dialog->GetZOrder(), 131070);
    ASSERT_NE(dialog->GetClientPanel(), nullptr);
    EXPECT_EQ(dialog->GetClientArea(), dialog->GetClientPanel());
    EXPECT_EQ(dialog->GetClientPanel()->GetTop(), 25);
    EXPECT_EQ(dialog->GetClientPanel()->GetWidth(), 450);
    // The client panel gets what the title bar leaves: 175 - 25 = 150.
    EXPECT_EQ(dialog->GetClientPanel()->GetHeight(), 150);
    EXPECT_EQ(dialog->GetButtonBar()->GetLeft(), 425) << "only the close button";
    EXPECT_EQ(dialog->GetBevelOuter(), xbcRaised);
    // Asking a control inside a form yields the z-order of the form around it.
    EXPECT_EQ(XForm::GetFormZOrder(dialog->GetClientPanel()), 131070);
    EXPECT_EQ(XForm::GetActiveForm(), dialog);

    // Keys of the owned controls: one above the largest present.
    auto* a = new XPanel(dialog, dialog->GetZOrder() + 2, 0, 0, 10, 10, false);
    auto* b = new XPanel(dialog, dialog->GetZOrder() + 3, 0, 0, 10, 10, false);
    auto* c = new XPanel(dialog, dialog->GetZOrder() + 4, 0, 0, 10, 10, false);
    dialog->AddControl(a);
    dialog->AddControl(b);
    // Removing a leaves b as the largest key. A key taken from the number of controls could land
    // on b's when c is added, and the count of 2 would then be wrong.
    dialog->RemoveControl(a);
    dialog->AddControl(c);
    EXPECT_EQ(dialog->GetControlCount(), 2);
    // RemoveControl only takes the panel off the list, so the test deletes it here; b and c go
    // with the dialog.
    delete a;
    EXPECT_TRUE(dialog->AddControl(nullptr));
}

TEST_F(FormTest, TitleBarDragMovesTheDialogButNeverTheDesktop)
{
    Start(800, 600);
    XForm* dialog = MakeDialog(Desktop(), 175, 200);
    Frame(2);
    // 150 across and 12 down is inside the 25 high title bar and well left of the buttons, which
    // start at 400.
    MoveTo(175 + 150, 200 + 12);
    Frame();
    Press();
    Frame(2);
    // Three steps of 10 by 5 add up to 30 by 15, which takes the dialog from (175, 200) to (205,
    // 215).
    for (int step = 1; step <= 3; ++step) {
        MoveTo(175 + 150 + 10 * step, 200 + 12 + 5 * step);
        Frame();
    }
    Release();
    Frame(2);
    EXPECT_EQ(dialog->GetLeft(), 205);
    EXPECT_EQ(dialog->GetTop(), 215);
    // The release must end both the drag and the capture, or the next gesture would still go to
    // the dialog.
    EXPECT_FALSE(XForm::IsTitleDragging());
    EXPECT_FALSE(XControl::IsMouseCaptured());

    // The same gesture on the desktop's title strip leaves it in place.
    XForm::SetActiveForm(Desktop());
    // The desktop had to be made active before this press, because the active form is the hit
    // area.
    MoveTo(300, 12);
    Frame();
    Press();
    Frame(2);
    MoveTo(340, 40);
    Frame(2);
    Release();
    Frame(2);
    EXPECT_EQ(Desktop()->GetLeft(), 0);
    EXPECT_EQ(Desktop()->GetTop(), 0);
}

TEST_F(FormTest, ButtonBarMinimisesAndClosesTheDialogAndTheProgram)
{
    Start(800, 600);
    XForm* dialog = MakeDialog(Desktop(), 175, 200);
    Frame(2);
    // Minimise at bar left 400 (items 25 wide), close beside it.
    ClickAt(*this, 175 + 412, 200 + 12);
    EXPECT_FALSE(dialog->IsVisible()) << "minimise hides a dialog";
    // The dialog must be visible again before its close button can be clicked.
    dialog->Show();
    Frame(2);
    ClickAt(*this, 175 + 437, 200 + 12);
    EXPECT_FALSE(dialog->IsVisible()) << "close hides a dialog";

    // Takes the place of the shell's window and counts the two calls, so that a click on close
    // does not end the test program.
    struct WindowCounter : ControlCalls {
        void MinimiseWindow() override { ++this->minimised; }
        void QuitProgram(int) override { ++this->quits; }
        int minimised = 0;
        int quits = 0;
    };
    // Static: a failed check before the reinstall below leaves it installed.
    static WindowCounter window;
    // A static object keeps its counts when the test is repeated in one process, so they are set
    // back here.
    window.minimised = window.quits = 0;
    // The calls installed before are kept, because the last part of the test puts them back.
    UpwardCalls* stage_calls = InstallUpwardCalls(&window);
    XForm::SetActiveForm(Desktop());
    Frame(2);
    // The desktop's bar starts at 750 with items 25 wide, so 762 hits minimise and 787 hits close.
    ClickAt(*this, 762, 12);
    EXPECT_EQ(window.minimised, 1);
    EXPECT_EQ(window.quits, 0);
    ClickAt(*this, 787, 12);
    EXPECT_EQ(window.quits, 1);

    // Without the shell's window the close button posts the quit message.
    InstallUpwardCalls(stage_calls);
    // The queue is emptied so that a quit message left from earlier cannot satisfy the check.
    host::EventQueue::Clear();
    ClickAt(*this, 787, 12);
    host::Message message;
    bool quit = false;
    // The whole queue is drained, as other messages may lie before or after the quit message; once
    // set, the flag stays set.
    while (host::EventQueue::Take(message))
        quit = quit || message.kind == host::MessageKind::Quit;
    EXPECT_TRUE(quit);
}

TEST_F(FormTest, SecondFormLiesAboveTheFirstForInputAndPainting)
{
    Start(800, 600);
    XForm* first = MakeDialog(Desktop(), 100, 100);
    auto* under = new XPanel(first->GetClientArea(), first->GetZOrder() + 5, 0, 0, 450, 150, false);
    first->AddControl(under);
    under->SetColor(Rgb(200, 0, 0));
    under->SetVisible(true);
    under->Update();
    XForm* second = MakeDialog(Desktop(), 250, 180);
    auto* over = new XPanel(second->GetClientArea(), second->GetZOrder() + 5, 0, 0, 450, 150, false);
    second->AddControl(over);
    over->SetColor(Rgb(0, 0, 200));
    over->SetVisible(true);
    over->Update();
    int under_clicks = 0;
    int over_clicks = 0;
    under->SetEventHandler(ev_click, new EventHandler(&Count, &under_clicks), nullptr);
    over->SetEventHandler(ev_click, new EventHandler(&Count, &over_clicks), nullptr);
    // The second form is made while two are alive and gets 3 * 65535 = 196605, against 131070 for
    // the first.
    EXPECT_GT(second->GetZOrder(), first->GetZOrder());
    EXPECT_EQ(XForm::GetActiveForm(), second);
    EXPECT_TRUE(second->IsTitleBarActive());
    EXPECT_FALSE(first->IsTitleBarActive());
    Frame(2);
    Snapshot("two_forms");

    // (300, 250) lies in both client areas.
    EXPECT_EQ(Pixel(300, 250), Rgb(0, 0, 200));
    // The second form begins at x 250, so this point shows only the first form's panel.
    EXPECT_EQ(Pixel(150, 150), Rgb(200, 0, 0));
    ClickAt(*this, 300, 250);
    EXPECT_EQ(over_clicks, 1);
    EXPECT_EQ(under_clicks, 0);
    // The active form is the hit area: the first form's free part takes nothing.
    ClickAt(*this, 150, 150);
    EXPECT_EQ(under_clicks, 0);
    // Once the first form is active, the next pointer move finds it.
    XForm::SetActiveForm(first);
    Frame();
    // The point differs from the last click at (150, 150), so that the pointer really moves and
    // the hit area is looked up anew.
    ClickAt(*this, 160, 160);
    EXPECT_EQ(under_clicks, 1);
}

TEST_F(FormTest, DeletingTheActiveFormLeavesNoneActive)
{
    Start(800, 600);
    XForm* dialog = MakeDialog(Desktop(), 175, 200);
    // The dialog is taken off the desktop's list first, or the desktop would delete it a second
    // time.
    Desktop()->RemoveControl(dialog);
    delete dialog;
    // Activation does not fall back to the desktop, so code that asks for the active form must
    // expect null. The frames that follow run in that state.
    EXPECT_EQ(XForm::GetActiveForm(), nullptr);
    Frame(2);
}

} // namespace
} // namespace formtest
