// Looking a loaded form's controls up by class: a required control the
// file lacks, or has of another class, is named with its form on stderr;
// an optional one, or any lookup when no file was read, stays silent.
#include "FormTestStage.h"

#include "controls/FormLayoutLoader.h"
#include "controls/XDesktop.h"
#include "controls/XLabel.h"
#include "controls/XPanel.h"

namespace formtest {
namespace {

using FormLayoutLoaderTest = FormStage;

TEST_F(FormLayoutLoaderTest, AMissOfARequiredControlNamesTheFormAndTheControl)
{
    Start(800, 600);
    FormLayoutLoader layout("ScenarioForm", Desktop()->GetClientArea());
    enum Lookup { panel, label };
    struct Row {
        const char* name;
        Lookup as;
        ControlPresence presence;
        bool found;
        const char* said; // the whole of stderr
    };
    const Row rows[] = {
        {"TopPanel", panel, ControlPresence::Required, true, ""},
        {"TitleLabel", label, ControlPresence::Required, true, ""},
        {"NoSuchControl", panel, ControlPresence::Required, false,
         "quellmark: form ScenarioForm has no control NoSuchControl\n"},
        {"NoSuchControl", panel, ControlPresence::Optional, false, ""},
        {"TopPanel", label, ControlPresence::Required, false,
         "quellmark: form ScenarioForm: control TopPanel is not a XLabel\n"},
        {"TopPanel", label, ControlPresence::Optional, false, ""},
    };
    for (const Row& row : rows) {
        testing::internal::CaptureStderr();
        XControl* found = row.as == panel ? static_cast<XControl*>(layout.Find<XPanel>(row.name, row.presence))
                                          : layout.Find<XLabel>(row.name, row.presence);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), row.said) << row.name;
        EXPECT_EQ(found != nullptr, row.found) << row.name;
    }
}

// Without an owner or a desktop nothing loads; a file that does not read
// is named by the form loader, and the lookups add nothing to that.
TEST_F(FormLayoutLoaderTest, NothingLoadedMeansSilentNulls)
{
    testing::internal::CaptureStderr();
    FormLayoutLoader unplaced("ScenarioForm", nullptr);
    EXPECT_EQ(unplaced.GetForm(), nullptr);
    EXPECT_EQ(unplaced.Find<XPanel>("TopPanel"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    Start(800, 600);
    testing::internal::CaptureStderr();
    FormLayoutLoader missing("NoSuchForm", Desktop()->GetClientArea());
    std::string loading = testing::internal::GetCapturedStderr();
    EXPECT_NE(loading.find("form_NoSuchForm.xml is missing"), std::string::npos) << loading;
    testing::internal::CaptureStderr();
    EXPECT_EQ(missing.Find<XPanel>("NoSuchControl"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
} // namespace formtest
