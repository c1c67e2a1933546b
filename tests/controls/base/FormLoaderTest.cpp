// The form loader on real form files written by `qmdata build` from the
// JSON sources beside this file, loaded into the real desktop.
#include "FormTestStage.h"

#include "controls/XCustomListView.h"
#include "controls/XDesktop.h"
#include "controls/XImage.h"
#include "controls/XListItems.h"
#include "controls/XPanel.h"
#include "controls/XToolBar.h"
#include "controls/XWinTrack.h"
#include "controls/base/XProperty.h"
#include "host/FileBytes.h"
#include "host/Paths.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>

namespace formtest {
namespace {

using FormLoaderTest = FormStage;

struct Placed {
    const char* name;
    const char* owner;
    int left, top, width, height, z_order;
};

// The control's owner (by name), place, size and z-order as in the row.
void ExpectAt(XControl* control, const Placed& x_row)
{
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->GetOwner(), nullptr);
    EXPECT_EQ(control->GetOwner()->GetName(), x_row.owner);
    EXPECT_EQ(control->GetLeft(), x_row.left);
    EXPECT_EQ(control->GetTop(), x_row.top);
    EXPECT_EQ(control->GetWidth(), x_row.width);
    EXPECT_EQ(control->GetHeight(), x_row.height);
    EXPECT_EQ(control->GetZOrder(), x_row.z_order);
}

void ExpectPlaced(FormStage& x_stage, const Placed& x_row)
{
    SCOPED_TRACE(x_row.name);
    XControl::FindObject(nullptr, x_row.name);
    ExpectAt(XControl::GetFound(), x_row);
}

TEST_F(FormLoaderTest, ScenarioFormBuildsTheTreeAt800x600)
{
    Start(800, 600);
    ASSERT_TRUE(Load("ScenarioForm"));
    // Owner "XDesktop" puts the controls 25 lower, on the desktop's own z-order base 0.
    const Placed rows[] = {
        {"TopPanel", "XDesktop", 0, 25, 800, 60, 1},     {"SidePanel", "XDesktop", 600, 105, 200, 300, 2},
        {"TitleLabel", "TopPanel", 20, 18, 300, 24, 5},  {"SideImage", "SidePanel", 20, 20, 52, 49, 6},
        {"YesButton", "XDesktop", 40, 505, 185, 53, 10}, {"NoButton", "XDesktop", 575, 505, 185, 53, 11},
        {"MenuList", "XDesktop", 40, 125, 220, 120, 12}, {"Box", "XDesktop", 300, 125, 200, 150, 13},
        {"BoxLabel", "Box", 10, 10, 160, 24, 14},
    };
    for (const Placed& row : rows)
        ExpectPlaced(*this, row);
    EXPECT_EQ(Desktop()->GetControlCount(), 9);
    auto* list = dynamic_cast<XCustomListView*>(Find("MenuList"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->GetItems(), nullptr);
    EXPECT_EQ(list->GetItems()->GetCount(), 3);

    Frame(2);
    EXPECT_EQ(Pixel(700, 40), 0x603810) << "TopPanel's colour";
    EXPECT_EQ(Pixel(790, 390), 0x284018) << "SidePanel's colour";
    Snapshot("scenario_800x600");
}

TEST_F(FormLoaderTest, MaximizedFormAdaptsAt1024x768)
{
    Start(1024, 768);
    ASSERT_TRUE(Load("ScenarioForm"));
    // Deltas: 1024 - 800 = 224 wide, 768 - 575 - 25 = 168 high.
    ExpectPlaced(*this, {"TopPanel", "XDesktop", 0, 25, 1024, 60, 1});     // AnchorRight "true" widens
    ExpectPlaced(*this, {"SidePanel", "XDesktop", 824, 105, 200, 300, 2}); // AnchorLeft "false" moves
    ExpectPlaced(*this, {"NoButton", "XDesktop", 799, 505, 185, 53, 11});
    ExpectPlaced(*this, {"YesButton", "XDesktop", 40, 505, 185, 53, 10});
    XProperty* width = Find("TopPanel")->FindProperty("Width");
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->GetValue(), "1024") << "the property shows the adapted width";
    Frame(2);
    EXPECT_EQ(Pixel(1010, 40), 0x603810);
    EXPECT_EQ(Pixel(1014, 390), 0x284018);
    Snapshot("scenario_1024x768");
}

// In design mode every control stands at (0, 0) in a sizing frame that
// has the control's place, size and z-order; a maximized form keeps its
// designed layout; dragging a frame moves its control, its corner dot
// sizes it.
// Press at one point, move to another, release there; a frame or two each.
void Drag(FormStage& x_stage, int x_from_x, int x_from_y, int x_to_x, int x_to_y)
{
    x_stage.MoveTo(x_from_x, x_from_y);
    x_stage.Frame();
    x_stage.Press();
    x_stage.Frame(2);
    x_stage.MoveTo(x_to_x, x_to_y);
    x_stage.Frame(2);
    x_stage.Release();
    x_stage.Frame(2);
}

// The row's control stands at (0, 0) in a sizing frame that has the row's
// owner, place, size and z-order, and has the frame's size.
void ExpectFramed(FormStage& x_stage, const Placed& x_row)
{
    SCOPED_TRACE(x_row.name);
    XControl* control = x_stage.Find(x_row.name);
    ASSERT_NE(control, nullptr);
    auto* frame = dynamic_cast<XWinTrack*>(control->GetOwner());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTrackedControl(), control);
    ExpectAt(frame, x_row);
    EXPECT_EQ(control->GetZOrder(), x_row.z_order);
    EXPECT_EQ(control->GetLeft(), 0);
    EXPECT_EQ(control->GetTop(), 0);
    EXPECT_EQ(control->GetWidth(), x_row.width);
    EXPECT_EQ(control->GetHeight(), x_row.height);
    EXPECT_EQ(control->GetAbsLeft(), frame->GetAbsLeft());
    EXPECT_EQ(control->GetAbsTop(), frame->GetAbsTop());
}

TEST_F(FormLoaderTest, DesignModeFramesEveryControlAndTheFramesMoveAndSizeThem)
{
    Start(1024, 768);
    ASSERT_TRUE(Load("ScenarioForm", -1, true));
    const Placed frames[] = {
        {"TopPanel", "XDesktop", 0, 25, 800, 60, 1},     {"SidePanel", "XDesktop", 600, 105, 200, 300, 2},
        {"TitleLabel", "TopPanel", 20, 18, 300, 24, 5},  {"YesButton", "XDesktop", 40, 505, 185, 53, 10},
        {"NoButton", "XDesktop", 575, 505, 185, 53, 11}, {"MenuList", "XDesktop", 40, 125, 220, 120, 12},
        {"BoxLabel", "Box", 10, 10, 160, 24, 14},
    };
    for (const Placed& row : frames)
        ExpectFramed(*this, row);
    EXPECT_EQ(Desktop()->GetControlCount(), 18) << "nine controls and their frames";
    Frame(2);

    // A press and drag on the side panel's frame moves frame and panel; the
    // release selects the frame and shows its dots.
    XControl* side = Find("SidePanel");
    auto* frame = static_cast<XWinTrack*>(side->GetOwner());
    Drag(*this, 780, 390, 760, 380);
    EXPECT_EQ(frame->GetLeft(), 580);
    EXPECT_EQ(frame->GetTop(), 95);
    EXPECT_EQ(side->GetAbsLeft(), 580);
    EXPECT_EQ(XWinTrack::GetSelected(), frame);
    ASSERT_TRUE(frame->GetDot(4)->IsVisible());
    // The corner dot, bottom right, widens and heightens both.
    int corner_x = frame->GetAbsLeft() + frame->GetDot(4)->GetLeft() + 4;
    int corner_y = frame->GetAbsTop() + frame->GetDot(4)->GetTop() + 4;
    Drag(*this, corner_x, corner_y, corner_x + 30, corner_y - 40);
    EXPECT_EQ(frame->GetWidth(), 230);
    EXPECT_EQ(frame->GetHeight(), 260);
    EXPECT_EQ(side->GetWidth(), 230);
    EXPECT_EQ(side->GetHeight(), 260);
    Frame(2);
    Snapshot("design_mode_1024x768");

    // Clearing the screen takes the frames with their controls.
    Desktop()->ClearControls();
    EXPECT_EQ(XWinTrack::GetSelected(), nullptr);
}

// In design mode a control's anchors act on its frame: when the holder's
// frame is sized by its corner dot, the frames inside follow the holder
// and each control keeps the corner and the size of its frame.
TEST_F(FormLoaderTest, DesignModeFramesFollowTheirControlsAnchorsWhenTheOwnerIsSized)
{
    Start(800, 600);
    ASSERT_TRUE(Load("AnchorForm", -1, true));
    XControl* holder = Find("Holder");
    auto* holder_frame = static_cast<XWinTrack*>(holder->GetOwner());
    Frame(2);
    // A click on the holder's frame selects it and shows its dots.
    MoveTo(380, 305);
    Frame();
    Press();
    Frame();
    Release();
    Frame(2);
    ASSERT_EQ(XWinTrack::GetSelected(), holder_frame);
    int corner_x = holder_frame->GetAbsLeft() + holder_frame->GetDot(4)->GetLeft() + 4;
    int corner_y = holder_frame->GetAbsTop() + holder_frame->GetDot(4)->GetTop() + 4;
    Drag(*this, corner_x, corner_y, corner_x + 40, corner_y + 30);
    ASSERT_EQ(holder->GetWidth(), 340);
    ASSERT_EQ(holder->GetHeight(), 230);
    // The frames in the holder after the holder grew by 40 x 30.
    const Placed frames[] = {
        {"Mover", "Holder", 240, 20, 60, 40, 2},   // anchor left off: moves right
        {"Faller", "Holder", 20, 180, 60, 30, 3},  // anchor top off: moves down
        {"Stayer", "Holder", 150, 100, 40, 40, 4}, // the default anchors
        {"Grower", "Holder", 20, 20, 140, 90, 5},  // anchors right and bottom on: grows
    };
    for (const Placed& row : frames) {
        ExpectFramed(*this, row);
        SCOPED_TRACE(row.name);
        XControl* control = Find(row.name);
        XControl* frame = control->GetOwner();
        // The frame keeps its control's flags.
        EXPECT_EQ(frame->GetAnchorLeft(), control->GetAnchorLeft());
        EXPECT_EQ(frame->GetAnchorTop(), control->GetAnchorTop());
        EXPECT_EQ(frame->GetAnchorRight(), control->GetAnchorRight());
        EXPECT_EQ(frame->GetAnchorBottom(), control->GetAnchorBottom());
    }
    Frame(2);
    Snapshot("design_mode_anchors");
    Desktop()->ClearControls();
}

TEST_F(FormLoaderTest, EdgeCasesOfTheFormatAndTheZOrderBase)
{
    Start(800, 600);
    ASSERT_EQ(XForm::GetLiveForms(), 1);
    ASSERT_TRUE(Load("EdgeForm", -1));
    // No Owner on the form record: the base is the next form z-order, (1 + 1) * 65535.
    const Placed rows[] = {
        {"Seven", "XDesktop", 10, 10, 50, 50, 131077},
        {"Lifted", "XDesktop", 10, 35, 50, 50, 131077},
        {"Bottom", "XDesktop", 0, 570, 800, 30, 131078},
        {"Centre", "XDesktop", 350, 280, 100, 40, 131079},
        {"NoZ", "XDesktop", 5, 5, 20, 20, 0},
    };
    for (const Placed& row : rows)
        ExpectPlaced(*this, row);
    XControl::FindObject(nullptr, "Ghost");
    EXPECT_EQ(XControl::GetFound(), nullptr) << "xct_control builds nothing";
    XControl::FindObject(nullptr, "AfterGap");
    EXPECT_EQ(XControl::GetFound(), nullptr) << "the visit ends at the missing table 4";
}

// Geometry far beyond any screen is clamped with a line naming the file,
// and the controls are laid out, clipped and painted at the clamped values.
TEST_F(FormLoaderTest, GeometryBeyondAnyScreenIsClampedAndSaid)
{
    Start(800, 600);
    qmtest::StderrCapture captured;
    ASSERT_TRUE(Load("FarForm", -1));
    Frame(2);
    std::string said = captured.Take();
    EXPECT_NE(said.find("form_FarForm.xml: "), std::string::npos) << said;
    struct Row {
        const char* name;
        int left, top;       // INT32_MIN: not checked
        const char* message; // a line of stderr, or null
    };
    const Row rows[] = {
        {"FarLeft", -65535, 10, "Left -2147483648 of FarLeft is outside -65535..65535; -65535 is used"},
        {"FarDown", 10, 65535, "Top 2147483000 of FarDown is outside -65535..65535; 65535 is used"},
        {"Tall", 10, 10, "Width 2147483647 of Tall is outside -65535..65535; 65535 is used"},
        {"Centred", INT32_MIN, INT32_MIN, "Height -2147483648 of Centred is outside -65535..65535; -65535 is used"},
        {"Bottom", 0, INT32_MIN, "Height 2147483647 of Bottom is outside -65535..65535; 65535 is used"},
        {"Beyond", 65535, -65535, "Top -2147483647 of Beyond is outside -65535..65535; -65535 is used"},
        {"Near", 5, 5, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        XControl* control = Find(row.name);
        ASSERT_NE(control, nullptr);
        if (row.left != INT32_MIN) {
            EXPECT_EQ(control->GetLeft(), row.left);
        }
        if (row.top != INT32_MIN) {
            EXPECT_EQ(control->GetTop(), row.top);
        }
        std::string::size_type at =
            said.find(row.message != nullptr ? row.message : std::string(" of ") + row.name + " ");
        EXPECT_EQ(at != std::string::npos, row.message != nullptr) << said;
    }
}

// A file name that climbs out of the tree is told with the control's name
// in its record, though FontName is applied before Name.
TEST_F(FormLoaderTest, AClimbingFileNameIsToldWithTheRecordsName)
{
    Start(800, 600);
    qmtest::StderrCapture captured;
    ASSERT_TRUE(Load("ClimbForm", -1));
    const std::string said = captured.Take();
    EXPECT_NE(said.find("form_ClimbForm.xml: the FontName of Climber points outside the data tree "
                        "(\\..\\..\\etc\\passwd); it is left out\n"),
              std::string::npos)
        << said;
    EXPECT_NE(Find("Climber"), nullptr);
}

TEST_F(FormLoaderTest, MissingFormFileIsReportedAndNotRemembered)
{
    Start(800, 600);
    EXPECT_FALSE(XControl::LoadFormFile("EdgeForm", nullptr, -1, false)) << "null parent";
    qmtest::StderrCapture captured;
    EXPECT_FALSE(Load("LateForm"));
    std::string said = captured.Take();
    EXPECT_NE(said.find("form_LateForm.xml"), std::string::npos) << said;
    EXPECT_EQ(Desktop()->GetControlCount(), 0);

    // The file appears: the next load reads it, the failure was not cached.
    std::filesystem::copy_file(FixtureXml("EdgeForm"), host::NativePath(TreePath() + "\\Forms\\form_LateForm.xml"));
    EXPECT_TRUE(Load("LateForm"));
    EXPECT_NE(Find("Seven"), nullptr);
}

TEST_F(FormLoaderTest, AdoptedPartsAreForgottenWhenTheirControlsGo)
{
    Start(800, 600);
    ASSERT_TRUE(Load("PartsForm"));
    XDesktop* desktop = Desktop();
    XPanel* own_title = nullptr;
    EXPECT_EQ(desktop->GetFormStyle(), xfs_normal);
    EXPECT_EQ(desktop->GetTitleBar(), Find("FileTitle"));
    EXPECT_EQ(desktop->GetClientArea(), Find("FileClient"));
    EXPECT_EQ(desktop->GetCaptionBar(), Find("FileCaption"));
    EXPECT_EQ(desktop->GetButtonBar(), Find("FileButtons"));
    EXPECT_EQ(Find("InClient")->GetOwner(), Find("FileClient")) << "content goes into the adopted client area";
    Frame(2);

    // A part deleted on its own reads as the built-in one at once, and the
    // owned list does not delete it again.
    XControl* file_caption = Find("FileCaption");
    delete file_caption;
    ASSERT_NE(desktop->GetCaptionBar(), nullptr);
    EXPECT_NE(static_cast<XControl*>(desktop->GetCaptionBar()), file_caption);
    EXPECT_TRUE(XControl::IsLive(desktop->GetCaptionBar()));
    desktop->ShowActiveTitleBar();
    Frame();

    desktop->ClearControls();
    own_title = desktop->GetTitleBar();
    ASSERT_NE(own_title, nullptr) << "the built-in title bar takes the freed one's place";
    EXPECT_TRUE(XControl::IsLive(own_title));
    EXPECT_TRUE(XControl::IsLive(desktop->GetCaptionBar()));
    EXPECT_TRUE(XControl::IsLive(desktop->GetButtonBar()));
    EXPECT_EQ(desktop->GetClientArea(), nullptr) << "the desktop has no client panel of its own";

    // The next screen loads into the desktop itself; title-bar activation
    // and painting touch only live parts (the address sanitizer watches).
    ASSERT_TRUE(Load("EdgeForm"));
    EXPECT_EQ(Find("Seven")->GetOwner(), desktop);
    desktop->ShowInactiveTitleBar();
    desktop->ShowActiveTitleBar();
    Frame(2);
}

// The committed XML fixtures are what `qmdata build` writes from the sources.
TEST(FormFixtures, AreWrittenByQmdataBuild)
{
    std::string qmdata = qmtest::BinaryDir() + "/tools/qmdata/qmdata";
    ASSERT_TRUE(std::filesystem::exists(qmdata)) << qmdata;
    std::string scratch = qmtest::MakeScratchDir("form_fixtures");
    for (const char* name : {"ScenarioForm", "EdgeForm", "PartsForm", "FarForm", "AnchorForm", "ClimbForm"}) {
        SCOPED_TRACE(name);
        std::string out = scratch + "/form_" + std::string(name) + ".xml";
        qmtest::ProgramRun run =
            qmtest::RunProgram({qmdata, "build", "--root", qmtest::TreeDir(), FormStage::SourceJson(name), out});
        ASSERT_EQ(run.status, 0) << run.err;
        std::string built, committed;
        ASSERT_TRUE(host::ReadFileBytes(out, built));
        ASSERT_TRUE(host::ReadFileBytes(FormStage::FixtureXml(name), committed));
        EXPECT_EQ(built, committed);
    }
}

} // namespace
} // namespace formtest
