#include "app/Install.h"

#include "app/MainLoop.h"
#include "controls/StandardControls.h"
#include "controls/XDesktop.h"
#include "game/GameBoard.h"
#include "game/GameRules.h"
#include "game/GameScreen.h"
#include "host/Window.h"
#include "platform/XEnvironment.h"
#include "platform/XGraphicDevice.h"
#include "screens/ScreenManager.h"

namespace {

void StepGame()
{
    if (!IsRoundRunning()) {
        return;
    }
    GameStep();
}

} // namespace

void InstallQuellmark()
{
    XGraphicDevice::InstallFactory();
    controls::InstallStandardControls();
    XDesktop::InstallEnvironmentLinks();
    // The display size comes from the options, as the defaults read it.
    XDesktop::WindowLinks links{};
    links.minimise_window = []() { host::Window::Get().Minimize(); };
    links.set_over_title_bar = [](bool over) { XEnvironment::SetOverTitleBar(over); };
    XDesktop::SetWindowLinks(links);
    SetGameStep(&StepGame, []() { SetRoundRunning(false); });
    GameScreen::SetScreenSwitch(&ScreenManager::SwitchTo);
}
