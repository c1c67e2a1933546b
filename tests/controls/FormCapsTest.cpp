// Hostile form files: far too many controls, controls nested far too
// deep, or controls whose canvases take far too much, are cut at the
// loader's caps with a word naming the file; a control owned by one left
// out is left out as well.
#include "ControlsHarness.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <vector>

#include "controls/FormLoader.h"
#include "controls/XCustomListView.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "controls/base/XControl.h"
#include "host/Paths.h"
#include "host/Surface.h"
#include "platform/XCanvas.h"
#include "platform/PictureFixtures.h"
#include "support/TestSupport.h"

namespace {

// A form file's text up to the records of its first table, whose fields
// are all strings.
std::string FormStart(const std::string& x_table, std::initializer_list<const char*> x_fields)
{
    std::string text = "<?xml version=\"1.0\" ?><Root>\n<Database Name=\"CapsForm\">\n<Table Name=\"" + x_table +
                       "\" ID=\"1\">\n<Structure Name=\"" + x_table + "Structure\">\n";
    for (const char* name : x_fields)
        text += "<Field Name=\"" + std::string(name) + "\" Type=\"xdtString\"/>\n";
    return text + "</Structure>\n";
}

// COUNT panels; with CHAIN each is owned by the one before it, else all by
// the desktop.
std::string PanelForm(int x_count, bool x_chain)
{
    std::ostringstream out;
    out << R"(<?xml version="1.0" ?><Root>
<Database Name="CapsForm">
<Table Name="A_Panels" ID="1">
<Structure Name="A_PanelsStructure">
<Field Name="Type" Type="xdtEnum"/>
<Field Name="Name" Type="xdtString"/>
<Field Name="Owner" Type="xdtString"/>
<Field Name="Left" Type="xdtInteger"/>
<Field Name="Top" Type="xdtInteger"/>
<Field Name="Width" Type="xdtInteger"/>
<Field Name="Height" Type="xdtInteger"/>
<Field Name="ZOrder" Type="xdtInteger"/>
</Structure>
)";
    for (int i = 0; i < x_count; ++i) {
        std::string owner = x_chain && i > 0 ? "P" + std::to_string(i - 1) : "XDesktop";
        out << "<Record Type=\"xct_panel\" Name=\"P" << i << "\" Owner=\"" << owner
            << "\" Left=\"1\" Top=\"1\" Width=\"20\" Height=\"20\" ZOrder=\"" << i + 1 << "\" />\n";
    }
    out << "</Table>\n</Database>\n</Root>\n";
    return out.str();
}

} // namespace

class FormCapsTest : public ctest::ControlsTest {};

TEST_F(FormCapsTest, ControlsBeyondTheCapsAreLeftOutAndTheFileNamed)
{
    struct Case {
        int count;
        bool chain;
        int made;
        const char* said; // empty: nothing said
    };
    const int deep = FormLoader::max_nesting;
    const int many = FormLoader::max_controls;
    const Case cases[] = {
        {deep, true, deep, ""},
        {deep + 8, true, deep, " nests controls deeper than 32 levels; the rest are left out"},
        {many, false, many, ""},
        {many + 40, false, many, " makes more than 512 controls; the rest are left out"},
    };
    const std::string path = CurrentDirPath() + "\\Forms\\form_CapsForm.xml";
    std::filesystem::create_directories(std::filesystem::path(host::NativePath(path)).parent_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + (c.chain ? " in a chain" : " side by side"));
        std::ofstream(host::NativePath(path)) << PanelForm(c.count, c.chain);
        qmtest::StderrCapture captured;
        ASSERT_TRUE(XControl::LoadFormFile("CapsForm", Desktop(), 1, false));
        std::string said = captured.Take();
        std::vector<XControl*> found;
        for (int i = 0; i < c.count; ++i) {
            XControl::FindObject(Desktop(), "P" + std::to_string(i));
            if (XControl::GetFound() != nullptr) {
                EXPECT_LT(i, c.made) << "P" << i << " was made";
                found.push_back(XControl::GetFound());
            }
        }
        EXPECT_EQ(static_cast<int>(found.size()), c.made);
        if (c.said[0] == '\0')
            EXPECT_EQ(said, "");
        else
            EXPECT_EQ(said, "quellmark: form file " + host::NativePath(path) + c.said + "\n");
        // The next case starts on an empty desktop.
        for (auto it = found.rbegin(); it != found.rend(); ++it)
            delete *it;
    }
}

namespace {

// A form of one table: each record gives its attributes (Type, Name,
// Owner, geometry, and Align or Caption and FontName where it has them).
std::string RecordsForm(const std::vector<std::string>& x_records)
{
    std::ostringstream out;
    out << FormStart("A_Controls", {"Align", "Caption", "FontName", "Height", "Left", "Name", "Owner", "Top", "Type",
                                    "Width", "ZOrder"});
    for (const std::string& record : x_records)
        out << "<Record " << record << " />\n";
    out << "</Table>\n</Database>\n</Root>\n";
    return out.str();
}

} // namespace

// What a control takes once aligned and once its caption is drawn counts
// against the form's budget, not only its own width and height.
TEST_F(FormCapsTest, AlignedAndCaptionedControlsCountWhatTheyTake)
{
    auto panel = [](const std::string& x_name, const std::string& x_owner, const std::string& x_rest) {
        return "Type=\"xct_panel\" Name=\"" + x_name + "\" Owner=\"" + x_owner + "\" Left=\"0\" Top=\"0\" " + x_rest;
    };
    const std::string big = panel("Big", "XDesktop", R"(Width="2048" Height="2048" ZOrder="1")");
    auto children = [&](int x_count) {
        std::vector<std::string> records;
        for (int i = 0; i < x_count; ++i)
            records.push_back(
                panel("C" + std::to_string(i), "Big",
                      "Align=\"xaClient\" Width=\"1\" Height=\"1\" ZOrder=\"" + std::to_string(i + 2) + "\""));
        return records;
    };
    std::vector<std::string> aligned = children(40);
    aligned.insert(aligned.begin(), big);
    std::vector<std::string> captioned;
    const std::string caption(200, 'W');
    for (int i = 0; i < 500; ++i)
        captioned.push_back("Type=\"xct_label\" Name=\"L" + std::to_string(i) + "\" Owner=\"XDesktop\" Caption=\"" +
                            caption + "\" FontName=\"\\Fonts\\machine_48.eng\" Left=\"0\" Top=\"0\" Width=\"1\" " +
                            "Height=\"1\" ZOrder=\"" + std::to_string(i + 1) + "\"");
    struct Case {
        const char* name;
        std::vector<std::string> first; // a form loaded before, left standing
        std::vector<std::string> records;
        const char* said; // what stderr holds after the form's name
    };
    const Case cases[] = {
        {"children aligned to the whole of a large panel",
         {},
         aligned,
         " asks for 171966464 pixels of control canvases, more than a form may take (12582912); it is not loaded"},
        // The owner stands on the desktop already: only the loader knows
        // its size, and refuses before the child is made.
        {"children aligned to a large panel of another form",
         {big},
         children(10),
         ": C3 takes its controls past 12582912 pixels of canvases with its canvas of 2048 x 2048; the rest of the form "
         "is left out"},
        {"labels as wide as their captions",
         {},
         captioned,
         ": L13 takes its controls past 12582912 pixels of canvases; the rest of the form is left out"},
    };
    const std::string path = CurrentDirPath() + "\\Forms\\form_CapsForm.xml";
    std::filesystem::create_directories(std::filesystem::path(host::NativePath(path)).parent_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.first.empty()) {
            std::ofstream(host::NativePath(path)) << RecordsForm(c.first);
            ASSERT_TRUE(XControl::LoadFormFile("CapsForm", Desktop(), 1, false));
        }
        std::ofstream(host::NativePath(path)) << RecordsForm(c.records);
        const int64_t before = FormLoader::MadePixels();
        qmtest::StderrCapture captured;
        XControl::LoadFormFile("CapsForm", Desktop(), 1, false);
        std::string said = captured.Take();
        const int64_t taken = FormLoader::MadePixels() - before;
        EXPECT_EQ(said, "quellmark: form file " + host::NativePath(path) + c.said + "\n");
        // The budget counts each control's canvas; a panel keeps a copy of
        // its painted background beside it, and the control that passes
        // the budget stands.
        const int64_t canvas = int64_t{XControl::max_canvas_side} * XControl::max_canvas_side;
        EXPECT_LT(taken, 2 * FormLoader::max_form_pixels + canvas) << taken;
        // The next case starts on an empty desktop: the newest first.
        std::vector<std::string> loaded = c.first;
        loaded.insert(loaded.end(), c.records.begin(), c.records.end());
        for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
            const size_t at = it->find("Name=\"") + 6;
            XControl::FindObject(Desktop(), it->substr(at, it->find('"', at) - at));
            delete XControl::GetFound();
        }
    }
}

namespace {

// A list view of the width on the desktop, its Items table of COUNT items
// in the font of the shipped menu.
std::string ListForm(int x_count, int x_width)
{
    std::ostringstream out;
    out << FormStart("A_Lists",
                     {"FontName", "Height", "Items", "Left", "Name", "Owner", "Top", "Type", "Width", "ZOrder"})
        << "<Record FontName=\"\\Fonts\\verdana_bold_24.eng\" Height=\"350\" Items=\"ListItems\" "
        << "Left=\"0\" Name=\"List\" Owner=\"XDesktop\" Top=\"0\" Type=\"xct_customlistview\" Width=\"" << x_width
        << "\" ZOrder=\"1\" />\n</Table>\n<Table Name=\"ListItems\" ID=\"-1\">\n<Structure "
           "Name=\"ListItemsStructure\">\n"
        << "<Field Name=\"Caption\" Type=\"xdtString\"/>\n<Field Name=\"Key\" Type=\"xdtInteger\"/>\n</Structure>\n";
    for (int i = 1; i <= x_count; ++i)
        out << "<Record Caption=\"ITEM " << i << "\" Key=\"" << i << "\" />\n";
    out << "</Table>\n</Database>\n</Root>\n";
    return out.str();
}

} // namespace

// A list's items and the canvas that holds them all count against the
// budget as they are read; a list longer than a canvas can be is cut to
// what one shows. Either way the items from the first left out on go, with
// a line naming the form, the list and that item.
TEST_F(FormCapsTest, ListsAreCutToTheBudgetAndToTheLargestCanvas)
{
    struct Case {
        const char* name;
        int count, width;
        const char* said; // the line after the list's name, up to the item
        bool budget;
    };
    const Case cases[] = {
        {"a long list", 1000, 60, " holds more items than a canvas of 8192 pixels shows; ", false},
        {"a list of wide items", 300, 2048, " takes its controls past 12582912 pixels of canvases with its items from ",
         true},
    };
    const std::string path = CurrentDirPath() + "\\Forms\\form_CapsForm.xml";
    std::filesystem::create_directories(std::filesystem::path(host::NativePath(path)).parent_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(host::NativePath(path)) << ListForm(c.count, c.width);
        const int64_t before = FormLoader::MadePixels();
        qmtest::StderrCapture captured;
        ASSERT_TRUE(XControl::LoadFormFile("CapsForm", Desktop(), 1, false));
        const std::string said = captured.Take();
        const int64_t taken = FormLoader::MadePixels() - before;
        XControl::FindObject(Desktop(), "List");
        auto* list = dynamic_cast<XCustomListView*>(XControl::GetFound());
        ASSERT_NE(list, nullptr);
        const XCustomListView::ItemsCut& cut = list->GetItemsCut();
        EXPECT_EQ(cut.by_budget, c.budget);
        EXPECT_GT(cut.left_out, 0);
        const int kept = list->GetItems()->GetCount();
        EXPECT_EQ(kept + cut.left_out, c.count);
        EXPECT_EQ(cut.caption, "ITEM " + std::to_string(kept + 1));
        const std::string head = "quellmark: form file " + host::NativePath(path) + ": List" + c.said;
        EXPECT_EQ(said.substr(0, head.size()), head) << said;
        EXPECT_NE(said.find(cut.caption + " on"), std::string::npos) << said;
        // The items picture holds every item kept, within a canvas.
        const XCanvas* canvas = list->GetItems()->GetCanvas();
        EXPECT_LE(canvas->GetHeight(), host::kMaxSurfaceSide);
        EXPECT_EQ(canvas->GetHeight(), kept * list->GetItems()->Find(1)->GetHeight());
        EXPECT_LE(taken, FormLoader::max_form_pixels);
        delete list;
    }
}

namespace {

// A form of labels and panels whose records may name pictures: each record
// gives its attributes among these fields.
std::string PicturesForm(const std::vector<std::string>& x_records)
{
    std::ostringstream out;
    out << FormStart("A_Pictures", {"Caption", "FontName", "FontTexture", "Height", "Left", "Name", "Owner", "Texture",
                                    "Top", "Type", "Width", "ZOrder"});
    for (const std::string& record : x_records)
        out << "<Record " << record << " />\n";
    out << "</Table>\n</Database>\n</Root>\n";
    return out.str();
}

std::string Control(const std::string& x_type, const std::string& x_name, int x_z_order, const std::string& x_rest)
{
    return "Type=\"" + x_type + "\" Name=\"" + x_name + "\" Owner=\"XDesktop\" Left=\"0\" Top=\"0\" Width=\"4\" " +
           "Height=\"4\" ZOrder=\"" + std::to_string(x_z_order) + "\" " + x_rest;
}

void WriteBytes(const std::string& x_native_path, const std::string& x_bytes)
{
    std::filesystem::create_directories(std::filesystem::path(x_native_path).parent_path());
    std::ofstream(x_native_path, std::ios::binary) << x_bytes;
}

// A picture file of one colour (compressed small).
void WritePicture(const std::string& x_native_path, int x_width, int x_height)
{
    std::filesystem::create_directories(std::filesystem::path(x_native_path).parent_path());
    auto surface = host::Surface::Create(x_width, x_height);
    surface->Fill(0x3C5A1E);
    ASSERT_TRUE(qmtest::WritePng(x_native_path, *surface));
}

// Deletes the controls of the names, the last first.
void DeleteControls(XControl* x_desktop, const std::vector<std::string>& x_names)
{
    for (auto it = x_names.rbegin(); it != x_names.rend(); ++it) {
        XControl::FindObject(x_desktop, *it);
        delete XControl::GetFound();
    }
}

} // namespace

// A picture whose header gives a size the game cannot show is refused
// alone, with its own line: it costs the form nothing, and the controls
// after it are made.
TEST_F(FormCapsTest, APictureTheGameCannotShowCostsTheFormNothing)
{
    auto le32 = [](uint32_t x_value) {
        std::string bytes;
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((x_value >> (8 * i)) & 0xFF);
        return bytes;
    };
    // 118 bytes: a header of 30000 x 30000 over 64 bytes of pixels.
    std::string bmp = "BM" + le32(118) + le32(0) + le32(54) + le32(40) + le32(30000) + le32(30000) +
                      std::string("\x01\x00\x18\x00", 4) + le32(0) + le32(64) + std::string(16, '\0');
    bmp += std::string(118 - bmp.size(), '\x40');
    const std::string jpeg("\xff\xd8\xff\xc0\x00\x11\x08\xff\xff\xff\xff\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01"
                           "\xff\xd9",
                           23);
    const std::string dir = host::NativePath(CurrentDirPath()) + "/Unshowable";
    WritePicture(dir + "/tall.png", 1, 1);
    {
        // A height of 2^30.
        std::fstream file(dir + "/tall.png", std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(20);
        file.write("\x40\x00\x00\x00", 4);
    }
    WriteBytes(dir + "/wide.bmp", bmp);
    WriteBytes(dir + "/frame.eng", jpeg);
    struct Case {
        const char* name;
        std::string control; // names the picture
        const char* word;    // "picture" or "font"
        const char* file;    // below the current folder
        const char* size;
    };
    const Case cases[] = {
        {"a panel's texture", Control("xct_panel", "P", 1, "Texture=\"\\Unshowable\\wide.bmp\""),
         "picture", "Unshowable/wide.bmp", "30000 x 30000"},
        {"a label's font texture",
         Control("xct_label", "P", 1, "Caption=\"A\" FontName=\"\\Fonts\\machine_48.eng\" "
                                      "FontTexture=\"\\Unshowable\\tall.png\""),
         "picture", "Unshowable/tall.png", "1 x 1073741824"},
        {"a label's font", Control("xct_label", "P", 1, "Caption=\"A\" FontName=\"\\Unshowable\\frame.eng\""),
         "font", "Unshowable/frame.eng", "65535 x 65535"},
    };
    const std::string path = CurrentDirPath() + "\\Forms\\form_CapsForm.xml";
    std::filesystem::create_directories(std::filesystem::path(host::NativePath(path)).parent_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(host::NativePath(path)) << PicturesForm({c.control, Control("xct_label", "After", 2, "")});
        qmtest::StderrCapture captured;
        ASSERT_TRUE(XControl::LoadFormFile("CapsForm", Desktop(), 1, false));
        EXPECT_EQ(captured.Take(), std::string("quellmark: the ") + c.word + " " + host::NativePath(CurrentDirPath()) +
                                       "/" + c.file + " is " + c.size +
                                       ", larger than the game can show; it is left out\n");
        XControl::FindObject(Desktop(), "After");
        EXPECT_NE(XControl::GetFound(), nullptr) << "the control after it is made";
        DeleteControls(Desktop(), {"P", "After"});
    }
}

// A font texture is read once for its name and held by the fonts that
// use it, counted as the form's pictures are: textures of their own take
// the form past its budget by their headers, one shared texture is held
// once, and new captions read nothing again.
TEST_F(FormCapsTest, FontTexturesAreHeldOncePerNameAndCountAgainstTheBudget)
{
    const std::string dir = host::NativePath(CurrentDirPath()) + "/FontTextures";
    for (int i = 0; i < 4; ++i)
        WritePicture(dir + "/t" + std::to_string(i) + ".png", 2048, 2048);
    const std::string path = CurrentDirPath() + "\\Forms\\form_CapsForm.xml";
    std::filesystem::create_directories(std::filesystem::path(host::NativePath(path)).parent_path());
    auto labels = [](bool x_own) {
        std::vector<std::string> records;
        for (int i = 0; i < 4; ++i)
            records.push_back(Control("xct_label", "T" + std::to_string(i), i + 1,
                                      "Caption=\"A\" FontName=\"\\Fonts\\machine_48.eng\" FontTexture=\"\\FontTextures\\t" +
                                          std::to_string(x_own ? i : 0) + ".png\""));
        records.push_back(Control("xct_label", "After", 5, ""));
        return records;
    };
    const std::vector<std::string> names = {"T0", "T1", "T2", "T3", "After"};
    {
        SCOPED_TRACE("textures of their own");
        std::ofstream(host::NativePath(path)) << PicturesForm(labels(true));
        qmtest::StderrCapture captured;
        ASSERT_TRUE(XControl::LoadFormFile("CapsForm", Desktop(), 1, false));
        EXPECT_EQ(captured.Take(), "quellmark: form file " + host::NativePath(path) +
                                       ": T2 takes its controls past 12582912 pixels of canvases with the picture " +
                                       dir + "/t2.png (2048 x 2048); the rest of the form is left out\n");
        XControl::FindObject(Desktop(), "After");
        EXPECT_EQ(XControl::GetFound(), nullptr);
        DeleteControls(Desktop(), names);
    }
    SCOPED_TRACE("one texture shared");
    std::ofstream(host::NativePath(path)) << PicturesForm(labels(false));
    const int64_t before = FormLoader::MadePixels();
    qmtest::StderrCapture captured;
    ASSERT_TRUE(XControl::LoadFormFile("CapsForm", Desktop(), 1, false));
    EXPECT_EQ(captured.Take(), "");
    const std::string texture = CurrentDirPath() + "\\FontTextures\\t0.png";
    EXPECT_EQ(XCanvas::GetSharedUseCount(texture), 4) << "each font holds the one picture";
    const int64_t held = FormLoader::MadePixels();
    EXPECT_GE(held - before, 2048 * 2048);
    EXPECT_LT(held - before, 2 * 2048 * 2048);
    XControl::FindObject(Desktop(), "T1");
    ASSERT_NE(XControl::GetFound(), nullptr);
    for (const char* caption : {"B", "CD", "A"}) {
        XControl::GetFound()->SetCaption(caption);
        XControl::GetFound()->Update();
    }
    EXPECT_EQ(XCanvas::GetSharedUseCount(texture), 4);
    EXPECT_EQ(FormLoader::MadePixels(), held);
    DeleteControls(Desktop(), names);
    EXPECT_EQ(XCanvas::GetSharedUseCount(texture), 0) << "the fonts let it go with their controls";
}
