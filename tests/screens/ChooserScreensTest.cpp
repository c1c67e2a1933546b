// The level chooser, the high scores and the name entry in the real
// program, headless, on copies of the built tree.

#include "controls/XCustomListView.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "controls/base/XControl.h"
#include "host/Paths.h"
#include "platform/HeadlessRunner.h"
#include "screens/Install.h"
#include "screens/ScreenManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>

namespace {

using Steps = std::map<int, std::function<void()>>;

// Calls each step in the middle of its frame, where a handler would run.
class StepRun : public HeadlessRunner {
public:
    StepRun(int frames, Steps x_steps) : HeadlessRunner(Options(frames)), steps(std::move(x_steps)) {}
    void FramePresented(int frame) override
    {
        HeadlessRunner::FramePresented(frame);
        if (auto step = this->steps.find(frame); step != this->steps.end()) {
            step->second();
        }
    }

private:
    static RunnerOptions Options(int frames)
    {
        RunnerOptions options;
        options.frames = frames;
        return options;
    }
    Steps steps;
};

int RunIn(const std::string& tree, int frames, Steps steps)
{
    StepRun run(frames, std::move(steps));
    std::string before = host::CurrentDirectory();
    EXPECT_TRUE(host::SetCurrentDirectory(host::SystemPath(tree)));
    std::string error;
    EXPECT_TRUE(run.Prepare(error)) << error;
    InstallQuellmark();
    int code = run.Run();
    host::SetCurrentDirectory(before);
    return code;
}

XControl* Named(const char* name)
{
    XControl::FindObject(nullptr, name);
    return XControl::GetFound();
}

void Dump(XControl* c, int depth)
{
    for (XControl* child : XControl::Children(c)) {
        std::printf("%*s%s z%d %d,%d %dx%d abs %d,%d vis%d\n", depth * 2, "", child->GetName().c_str(), child->GetZOrder(),
                    child->GetLeft(), child->GetTop(), child->GetWidth(), child->GetHeight(), child->GetAbsLeft(),
                    child->GetAbsTop(), child->IsVisible());
        Dump(child, depth + 1);
    }
}

} // namespace

TEST(ChooserScreens, Probe)
{
    std::string tree = qmtest::CopyTree("probe");
    RunIn(tree, 120, {{10, [] { ScreenManager::SwitchTo("LOAD GAME"); }},
                      {100, [] {
                          Dump(XControl::GetRootControl(), 0);
                          auto* list = dynamic_cast<XCustomListView*>(Named("MenuList"));
                          XListItems* items = list->GetItems();
                          std::printf("orientation %d\n", items->GetOrientation());
                          for (items->First(); !items->AtEnd(); items->Next()) {
                              XListItem* i = items->Current();
                              std::printf("item %d %s w%d h%d c%x s%x p%x\n", i->GetKey(), i->GetCaption().c_str(), i->GetWidth(), i->GetHeight(), i->GetColor(), i->GetSelectedColor(), i->GetPushedColor());
                          }
                      }}});
}
