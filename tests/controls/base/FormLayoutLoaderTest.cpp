// Looking a loaded form's controls up by class: a required control the
// file lacks, or has of another class, is named with its form on stderr;
// an optional one, or any lookup when no file was read, stays silent.
#include "FormTestStage.h"
#include "support/TestSupport.h"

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
        qmtest::StderrCapture captured;
        XControl* found = row.as == panel ? static_cast<XControl*>(layout.Find<XPanel>(row.name, row.presence))
                                          : layout.Find<XLabel>(row.name, row.presence);
        EXPECT_EQ(captured.Take(), row.said) << row.name;
        EXPECT_EQ(found != nullptr, row.found) << row.name;
    }
}

// Without an owner or a desktop nothing loads; a file that does not read
// is named by the form loader, and the lookups add nothing to that.
TEST_F(FormLayoutLoaderTest, NothingLoadedMeansSilentNulls)
{
    std::string unplaced_said = qmtest::StderrOf([] {
        FormLayoutLoader unplaced("ScenarioForm", nullptr);
        EXPECT_EQ(unplaced.GetForm(), nullptr);
        EXPECT_EQ(unplaced.Find<XPanel>("TopPanel"), nullptr);
    });
    EXPECT_EQ(unplaced_said, "");

    Start(800, 600);
    qmtest::StderrCapture loading_said;
    FormLayoutLoader missing("NoSuchForm", Desktop()->GetClientArea());
    std::string loading = loading_said.Take();
    EXPECT_NE(loading.find("form_NoSuchForm.xml is missing"), std::string::npos) << loading;
    std::string lookup_said = qmtest::StderrOf([&] { EXPECT_EQ(missing.Find<XPanel>("NoSuchControl"), nullptr); });
    EXPECT_EQ(lookup_said, "");
}

} // namespace
} // namespace formtest
