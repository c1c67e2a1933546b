// Label, image, panel and the shared hint.
#include "ControlsHarness.h"
#include "support/PropertyAccess.h"

#include "controls/XCustomListView.h"
#include "controls/XEdit.h"
#include "controls/XGraphButton.h"
#include "controls/XHint.h"
#include "controls/XImage.h"
#include "controls/XLabel.h"
#include "controls/XListItem.h"
#include "controls/XPanel.h"
#include "controls/base/EventHandler.h"
#include "platform/AlignmentBox.h"
#include "platform/AnimationLibrary.h"
#include "platform/XCanvas.h"
#include "platform/XFont.h"

#include <cstdlib>
#include <functional>

namespace {

void Count(void* x_counter)
{
    ++*static_cast<int*>(x_counter);
}

// The bounding box of the pixels that differ from the background.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Box InkBox(XCanvas* x_canvas, std::uint32_t x_background)
{
    Box box;
    for (int y = 0; y < x_canvas->GetHeight(); ++y)
        for (int x = 0; x < x_canvas->GetWidth(); ++x)
            if (x_canvas->GetPixel(x, y) != x_background) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

} // namespace

class SimpleControlsTest : public ctest::ControlsTest {};

TEST_F(SimpleControlsTest, LabelAutoSizePinsItsSize)
{
    auto* label = Own(new XLabel(Desktop(), 10, 10, 10, 300, 100, true));
    label->SetCaption("Quellmark");
    EXPECT_TRUE(label->IsChanged());
    label->Update();
    int w = label->GetWidth();
    int h = label->GetHeight();
    EXPECT_LT(w, 300);
    EXPECT_GT(h, 0);
    EXPECT_LT(h, 30);
    label->SetWidth(999);
    EXPECT_EQ(label->GetWidth(), w);
    qmtest::AssignProperty(label, "AutoSize", "false");
    EXPECT_EQ(qmtest::ReadProperty(label, "AutoSize"), "false");
    label->SetWidth(200);
    label->SetHeight(40);
    EXPECT_EQ(label->GetWidth(), 200);
    EXPECT_EQ(qmtest::ReadProperty(label, "Caption"), "Quellmark");
}

// The label places its text by each alignment, and tells where it put it.
TEST_F(SimpleControlsTest, LabelAlignmentPlacesTheText)
{
    auto* label = Own(new XLabel(Desktop(), 10, 10, 10, 200, 60, true));
    label->SetCaption("Edge");
    label->SetAutoSize(false);
    label->SetColor(0xC0C0C0);
    label->SetTransparent(false);
    label->Update();
    struct Row {
        const char* align;
        bool right;
        bool bottom;
    };
    for (Row row :
         {Row{"al_left_top", false, false}, Row{"al_right_bottom", true, true}, Row{"al_center", false, false}}) {
        qmtest::AssignProperty(label, "CaptionAlign", row.align);
        EXPECT_EQ(qmtest::ReadProperty(label, "CaptionAlign"), row.align);
        Box ink = InkBox(label->GetCanvas(), 0xC0C0C0);
        ASSERT_GE(ink.right, 0) << row.align;
        if (row.right) {
            EXPECT_GE(ink.right, 190) << row.align;
        } else {
            EXPECT_LT(ink.right, 190) << row.align;
        }
        if (row.bottom) {
            EXPECT_GE(ink.bottom, 50) << row.align;
        }
        // The label says where its letters begin: at the first inked
        // column, or a pixel or two before it (the glyph's own margin).
        EXPECT_LE(label->GetCaptionLeft(), ink.left) << row.align;
        EXPECT_GE(label->GetCaptionLeft() + 2, ink.left) << row.align;
        Snapshot(label->GetCanvas(), std::string("label_") + row.align);
    }
}

// Captions centred up and down are centred by their capitals in labels,
// buttons and list items alike, and a text with a tail below the line
// (Q, g, y) stands on the same line as one without.
TEST_F(SimpleControlsTest, CaptionsCentredUpAndDownCentreTheirCapitals)
{
    constexpr int kHeight = 40;
    auto* label = Own(new XLabel(Desktop(), 10, 10, 10, 200, kHeight, true));
    label->SetAutoSize(false);
    label->SetColor(0xC0C0C0);
    label->SetTransparent(false);
    qmtest::AssignProperty(label, "CaptionAlign", "al_center");
    auto* button = Own(new XGraphButton(Desktop(), 10, 10, 60, 200, kHeight, false));
    button->SetColor(0xC8D0D4);
    button->SetCaptionAlign(al_center);
    auto* list = Own(new XCustomListView(Desktop(), 10, 10, 110, 200, kHeight, false));
    XFont::Assign(list->GetFont(), label->GetFont());
    XListItem* item = list->AddItem(1, "NEW");
    item->SetAutoSize(false);
    item->SetAutoAlign(false);
    item->SetWidth(200);
    item->SetHeight(kHeight);
    item->SetCaptionAlign(al_center);
    item->SetColor(0xC0C0C0);
    struct Row {
        const char* name;
        std::function<XCanvas*(const std::string&)> show;
    };
    const Row rows[] = {
        {"label",
         [&](const std::string& text) {
             label->SetCaption(text);
             label->Update();
             return label->GetCanvas();
         }},
        {"button",
         [&](const std::string& text) {
             button->SetCaption(text);
             button->Update();
             Frame();
             return button->GetCanvas();
         }},
        {"list item",
         [&](const std::string& text) {
             item->SetCaption(text);
             item->Render();
             return item->GetCanvas();
         }},
    };
    for (const Row& row : rows) {
        int line = -1;
        for (const char* text : {"NEW", "QUIT", "NEWgy"}) {
            SCOPED_TRACE(std::string(row.name) + " " + text);
            XCanvas* canvas = row.show(text);
            ASSERT_NE(canvas, nullptr);
            Box ink = InkBox(canvas, canvas->GetPixel(canvas->GetWidth() - 3, kHeight / 2));
            ASSERT_GE(ink.bottom, 0);
            if (line < 0) {
                line = ink.top;
                EXPECT_LE(std::abs(ink.top - (kHeight - 1 - ink.bottom)), 1) << "rows " << ink.top << "-" << ink.bottom;
            }
            EXPECT_EQ(ink.top, line);
        }
    }
}

// A text wider than any picture can be shows its start, cut at the
// control's right edge, in a label and in an edit alike.
TEST_F(SimpleControlsTest, TextsWiderThanAnyPictureAreCutAtTheEdge)
{
    auto* label = Own(new XLabel(Desktop(), 10, 10, 10, 300, 40, true));
    label->SetAutoSize(false);
    label->SetColor(0xC0C0C0);
    label->SetTransparent(false);
    label->SetCaption(std::string(900, 'W'));
    label->Update();
    auto* edit = Own(new XEdit(Desktop(), 10, 10, 100, 300, 24, true));
    edit->SetText(std::string(3000, 'M'));
    edit->Update();
    Frame();
    struct Row {
        const char* name;
        XControl* control;
    };
    for (const Row& row : {Row{"label_900", label}, Row{"edit_3000", edit}}) {
        SCOPED_TRACE(row.name);
        XCanvas* canvas = row.control->GetCanvas();
        ASSERT_NE(canvas, nullptr);
        Box ink = InkBox(canvas, canvas->GetPixel(canvas->GetWidth() / 2, 0));
        EXPECT_LT(ink.left, 10) << "the text starts at the left";
        EXPECT_GE(ink.right, canvas->GetWidth() - 10) << "and runs to the right edge";
        Snapshot(canvas, std::string("wide_") + row.name);
    }
}

TEST_F(SimpleControlsTest, LabelDropDownRunsAndEnds)
{
    auto* label = Own(new XLabel(Desktop(), 10, 10, 10, 200, 60, true));
    label->SetCaption("Drop");
    label->Update();
    label->SetLabelStyle(XLabel::xls_drop_down);
    EXPECT_TRUE(label->IsDropDownRunning());
    Frame(30);
    EXPECT_FALSE(label->IsDropDownRunning());
    EXPECT_EQ(qmtest::ReadProperty(label, "LabelStyle"), "xls_drop_down");
}

TEST_F(SimpleControlsTest, ImageTakesItsPictureAndAlignment)
{
    std::string picture = MakePicture("image100x50", 100, 50, 0x2080F0, 0x101010);
    auto* image = Own(new XImage(Desktop(), 10, 300, 200, 10, 10, false));
    image->SetPicture(picture);
    EXPECT_EQ(image->GetWidth(), 100);
    EXPECT_EQ(image->GetHeight(), 50);
    image->SetWidth(200);
    EXPECT_EQ(image->GetWidth(), 100);
    EXPECT_EQ(Pixel(image->GetCanvas(), 50, 25), 0x2080F0u);
    image->SetAutoSize(false);
    image->SetWidth(200);
    image->SetHeight(100);
    qmtest::AssignProperty(image, "ImageAlign", "al_right_bottom");
    EXPECT_EQ(Pixel(image->GetCanvas(), 150, 75), 0x2080F0u);
    EXPECT_EQ(Pixel(image->GetCanvas(), 50, 25), 0xFFFFFFu);
    Frame();
    ScreenSnapshot("image_right_bottom");
    // Relative paths: loaded from the current folder, read back as given.
    qmtest::AssignProperty(image, "Picture", "\\TestPictures\\image100x50.bmp");
    EXPECT_EQ(image->GetPicture(), picture);
    EXPECT_EQ(qmtest::ReadProperty(image, "Picture"), "\\TestPictures\\image100x50.bmp");
}

TEST_F(SimpleControlsTest, ImageShowsAnAnimationFrame)
{
    const std::uint32_t colours[2] = {0x0000D0, 0x00D000};
    for (int i = 0; i < 2; ++i)
        MakePicture("spark\\" + std::to_string(i), 20, 20, colours[i], colours[i]);
    const std::string animation = CurrentDirPath() + "\\TestPictures\\spark";
    auto* image = Own(new XImage(Desktop(), 10, 300, 200, 20, 20, false));
    image->SetPicture(MakePicture("still", 20, 20, 0xC0C0C0, 0xC0C0C0));
    XCanvas* canvas = image->GetCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(Pixel(canvas, 10, 10), 0xC0C0C0u);
    AnimationLibrary library; // the registry lives with the one library
    AnimationLibrary::Add(animation, 0, 1);
    ASSERT_TRUE(AnimationLibrary::LoadFrames(animation));
    canvas->SetAnimationName(animation);
    canvas->SetFrameIndex(0);
    canvas->SetShowingFrame(true);
    image->Paint();
    EXPECT_EQ(Pixel(canvas, 10, 10), 0x0000D0u);
    Snapshot(canvas, "image_animation_frame");
    canvas->SetShowingFrame(false);
    image->Paint();
    EXPECT_EQ(Pixel(canvas, 10, 10), 0xC0C0C0u);
}

TEST_F(SimpleControlsTest, PanelCachesItsBackgroundUntilTheLookChanges)
{
    auto* panel = Own(new XPanel(Desktop(), 10, 20, 20, 100, 60, true));
    int paints = 0;
    panel->SetEventHandler(8, new EventHandler(&Count, &paints), nullptr);
    panel->Paint();
    EXPECT_EQ(paints, 0); // held until Update
    panel->Update();
    EXPECT_EQ(paints, 1);
    panel->Paint();
    EXPECT_EQ(paints, 1); // the cache is copied
    panel->SetBevelOuter(1);
    panel->Paint();
    EXPECT_EQ(paints, 2); // a bevel change renders again
    int before = paints;
    panel->SetColor(panel->GetColor()); // the same colour still renders
    EXPECT_GT(paints, before);
    auto* child = Own(new XPanel(panel, 1, 5, 5, 10, 10, false));
    panel->SetVisible(false);
    EXPECT_FALSE(child->IsVisible());
    panel->SetVisible(true);
    EXPECT_TRUE(child->IsVisible());
}

TEST_F(SimpleControlsTest, HintPlacesItselfOnTheScreen)
{
    auto* hint = Own(new XHint(Desktop(), 0x7FFE0002, 0, 0, 0, 0, false));
    hint->SetCaption("abc");
    EXPECT_EQ(hint->GetCaption(), " abc ");
    EXPECT_EQ(qmtest::ReadProperty(hint, "Caption"), " abc ");
    int w = hint->GetWidth();
    int h = hint->GetHeight();
    struct Row {
        int x, y, left, top;
    };
    const Row rows[] = {{100, 500, 100, 532}, {100, 590, 100, 600 - h}, {790, 100, 800 - w, 100 - h}, {10, 5, 10, 0}};
    for (const Row& row : rows) {
        hint->PlaceAt(row.x, row.y);
        EXPECT_EQ(hint->GetPlacedLeft(), row.left) << row.x << "," << row.y;
        EXPECT_EQ(hint->GetPlacedTop(), row.top) << row.x << "," << row.y;
    }
}

// The hint's capitals, not its caption's whole canvas with the room above
// and below them, sit in the middle up and down: as many rows above them
// as below, give or take one.
TEST_F(SimpleControlsTest, HintCentresItsLettersUpAndDown)
{
    auto* hint = Own(new XHint(Desktop(), 0x7FFE0002, 0, 0, 0, 0, false));
    for (const char* text : {"HELP", "NEW GAME"}) {
        hint->SetCaption(text);
        hint->Paint();
        XCanvas* canvas = hint->GetCanvas();
        ASSERT_NE(canvas, nullptr);
        const int w = hint->GetWidth(), h = hint->GetHeight();
        // Inside the one-pixel border, on the hint's colour.
        const auto [first, last] = InkRows(canvas, 1, 1, w - 1, h - 1, Pixel(canvas, 1, 1));
        ASSERT_GE(first, 0) << text;
        EXPECT_LE(std::abs(first - 1 - (h - 2 - 1 - last)), 1)
            << text << ": letters on rows " << first << " to " << last << " of " << h;
    }
}

// The shared hint on a desktop: shown after a second's rest over a control
// with a hint, hidden after five seconds, and on a move to a control
// without one.
TEST_F(SimpleControlsTest, HintAppearsAfterARestAndHides)
{
    auto* button = Own(new XGraphButton(Desktop(), 10, 100, 400, 80, 30, false));
    button->SetColor(0xC8D0D4);
    button->SetCaption("Tip");
    button->SetHint("Starts a new game");
    button->EnableHint(true);
    auto* plain = Own(new XGraphButton(Desktop(), 10, 300, 400, 80, 30, false));
    XHint* hint = nullptr;
    for (XControl* child : XControl::Children(Desktop()))
        if (auto* found = dynamic_cast<XHint*>(child))
            hint = found;
    ASSERT_NE(hint, nullptr);
    MoveTo(120, 410);
    MoveTo(121, 410);
    EXPECT_EQ(hint->GetCaption(), " Starts a new game ");
    EXPECT_FALSE(hint->IsVisible());
    Frame(40);
    EXPECT_FALSE(hint->IsVisible());
    Frame(15); // past 1000 ms at rest
    EXPECT_TRUE(hint->IsVisible());
    EXPECT_EQ(hint->GetTop(), 410 + 32); // lower half: below the pointer
    ScreenSnapshot("hint_shown");
    Frame(260); // past the 5000 ms display
    EXPECT_FALSE(hint->IsVisible());
    Frame(60);
    EXPECT_FALSE(hint->IsVisible()); // not again without a move
    MoveTo(122, 410);
    Frame(55);
    EXPECT_TRUE(hint->IsVisible());
    MoveTo(320, 410); // a control without a hint
    EXPECT_FALSE(hint->IsVisible());
    (void)plain;
}
