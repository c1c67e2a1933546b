// Hostile form files: far too many controls, or controls nested far too
// deep, are cut at the loader's caps with a word naming the file; a
// control owned by one left out is left out as well.
#include "ControlsHarness.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "controls/FormLoader.h"
#include "controls/base/XControl.h"
#include "host/Paths.h"
#include "support/TestSupport.h"

namespace {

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
