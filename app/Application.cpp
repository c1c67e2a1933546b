/*
 * Builds the game's singletons in a fixed order and takes them down again, all within one process.
 * A start loads the path aliases, then the options file found through them, then the environment
 * sized by those options, and after it the devices, cursor, screens, scores and pictures. The
 * folder, display and tree lock checks run until they have passed once; a restart skips them. Each
 * failure of a start goes through one helper that stores the reason and runs the shutdown, so a
 * failed start leaves the singletons null.
 */
#include "app/Application.h"

#include "controls/XDesktop.h"
#include "controls/base/MouseCursor.h"
#include "controls/base/XControl.h"
#include "core/PathAliases.h"
#include "core/PathLog.h"
#include "core/XException.h"
#include "core/XPathResolver.h"
#include "game/GameRules.h"
#include "game/HighScoreTable.h"
#include "host/FileBytes.h"
#include "host/FolderLock.h"
#include "host/MessageBox.h"
#include "host/Paths.h"
#include "host/Renderer.h"
#include "host/StopSignals.h"
#include "host/Window.h"
#include "platform/AnimationLibrary.h"
#include "platform/GlyphSet.h"
#include "platform/IKeyboardDevice.h"
#include "platform/MainWindow.h"
#include "platform/OptionRules.h"
#include "platform/OptionsStore.h"
#include "platform/XCanvas.h"
#include "platform/XDirectDrawDevice.h"
#include "platform/XDirectInputKeyboard.h"
#include "platform/XDirectInputMouse.h"
#include "platform/XEnvironment.h"
#include "platform/XFrameTimer.h"
#include "platform/XSoundRegistry.h"
#include "platform/XTimerManager.h"
#include "screens/ScreenManager.h"

#include <utility>

namespace {

// Cleared only when the folder, display, stop signal and lock checks have all been passed, so a
// start that fails in them meets them again. A restart finds it false and keeps the lock already
// taken.
bool first_start = true;
std::string start_failure;
std::string intro_path;
std::string desktop_path;
// Held by the running game for the whole process: two games on one tree
// would each save over what the other saved.
host::FolderLock tree_lock;
void (*shutdown_observer)() = nullptr;

// The pointer is taken by reference and nulled, so a second shutdown deletes null, which does
// nothing. T must be a complete type where this is used, or its destructor would not run;
// Application.h only declares the classes, hence the includes above.
template <class T>
void DeleteSingleton(T*& pointer)
{
    delete pointer;
    pointer = nullptr;
}

// The error text of the framework error raised last, on one line.
std::string LastErrorText()
{
    const auto& errors = GetErrorList();
    if (errors.empty()) {
        return "unknown error";
    }
    std::string text = errors.back().GetMessage();
    // The last marker counts, and 8 is the length of "[Error]:". A text ending in
    // "[Error]:\\hr==E_FAIL !!!" is cut to "\\hr==E_FAIL !!!", loses its leading backslashes below
    // and is then found in the table as "the display mode could not be set".
    std::size_t at = text.rfind("[Error]:");
    if (at != std::string::npos) {
        text = text.substr(at + 8);
    }
    text.erase(0, text.find_first_not_of('\\'));
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    // The environment's checks, in the player's words.
    static const std::pair<const char*, const char*> kWords[] = {
        {"GetGraphicDevice()->Init(GetHWND(),true)==false !!!", "the graphic device could not be started"},
        {"XEnvironment::Win32Form::Init(...)==false !!!", "the main window could not be made"},
        {"XEnvironment::GetHWND()==NULL !!!", "the main window could not be made"},
        {"XEnvironment::desktop==NULL !!!", "the desktop could not be made"},
        {"IKeyboardDevice::InitCodeMap() not initialized. !!!", "the key map could not be filled"},
        {"hr==E_FAIL !!!", "the display mode could not be set"},
    };
    // A row matches anywhere in the text, and the first match wins. A text with no row is returned
    // as raised, less its marker and line breaks.
    for (const auto& [raised, words] : kWords) {
        if (text.find(raised) != std::string::npos) {
            return words;
        }
    }
    return text;
}

// Returns false in every case, so that a failing step of Create can end with "return Fail(...)".
// The shutdown leaves start_failure alone, so the reason can still be read afterwards.
bool Fail(const std::string& reason)
{
    start_failure = reason;
    AppShutdown();
    return false;
}

// The first start's display checks; false with the reason to report.
bool CheckDisplay(std::string& reason)
{
    // The renderer is tried before the display is opened here. Its answer
    // is kept in the tree's cache folder, named as such: the aliases are
    // not read yet.
    host::Renderer::KeepTryVerdictsIn("Cache");
    // Type 2 is the DirectDraw device. With another type neither DirectDraw check is called, and
    // only a display problem can fail this function.
    const bool direct_draw = XEnvironment::GetDeviceType() == 2;
    std::string warning;
    const bool accelerated = !direct_draw || XDirectDrawDevice::CheckHardwareAcceleration(&warning) >= 0;
    if (!host::Window::DisplayProblem().empty()) {
        reason = host::Window::DisplayProblem();
        return false;
    }
    if (!direct_draw) {
        return true;
    }
    std::string message;
    if (XDirectDrawDevice::CheckSystemRequirements(&message) < 0) {
        reason = message;
        return false;
    }
    // Missing acceleration is no reason to refuse the start. The box waits until the requirements
    // have passed, so that a start about to fail does not show this warning first.
    if (!accelerated) {
        host::ShowMessageBox(host::MessageIcon::Warning, kFrameworkBanner, warning);
    }
    return true;
}

void CreateInputDevices()
{
    // Runs after the environment is made, as both devices are tied to the main window's handle.
    // The modes are set before Init. The main loop polls both devices once a frame.
    host::WindowHandle window = host::Window::Get().Handle();
    App().keyboard = new XDirectInputKeyboard();
    App().keyboard->SetExclusive(false);
    App().keyboard->SetForeground(true);
    App().keyboard->SetBuffered(false);
    App().keyboard->Init(window, true);
    App().mouse = new XDirectInputMouse();
    App().mouse->SetExclusive(false);
    App().mouse->SetForeground(false);
    App().mouse->SetBuffered(false);
    App().mouse->Init(window, true);
}

void SetDesktopPicture(XDesktop* desktop)
{
    std::string background = OptionsStore::GetOption("Main\\Options\\Game\\Background");
    // The same option and conversion as in Create, so the picture is chosen for the size the
    // environment was given.
    ScreenSize size = UsableScreenSize(OptionsStore::GetOption("Main\\Options\\Display\\Resolution"));
    desktop_path = DesktopPicturePath(ResolveAliases("$CurrentDir\\$Desktop"), background, size);
    if (desktop_path.empty()) {
        // No background option at all is a fault of the options file, told
        // where it is read.
        if (!background.empty())
            std::fprintf(stderr, "quellmark: the background \"%s\" is not a plain picture name; none is shown\n",
                         ShownValue(background).c_str());
        return;
    }
    desktop->SetTexture(desktop_path);
}

void RegisterAnimations()
{
    struct Row {
        const char* alias;
        const char* name;
        int variants; // 0: the name alone, n: name + "\1" .. "\n"
        int last;
        bool release;
    };
    const Row rows[] = {
        {"$CurrentDir\\$SphereAnimation", "\\Collapse", 6, 23, true},
        {"$CurrentDir\\$StoneAnimation", "\\Collapse", 4, 16, true},
        {"$CurrentDir\\$FireAnimation", "\\Burn", 0, 16, true},
        {"$CurrentDir\\$FireAnimation", "\\Fade", 0, 16, true},
        {"$CurrentDir\\$TeleportProgressAnimation", "\\TeleportProcess", 0, 32, true},
        {"$CurrentDir\\$BubbleAnimation", "\\Compress", 0, 32, true},
        {"$CurrentDir\\$BubbleAnimation", "\\Snap", 0, 16, true},
        {"$CurrentDir\\$DiamondAnimation", "\\Complete", 4, 16, true},
    };
    // The three cursor states have their frames loaded here and are handed to XControl at once;
    // the rows further down are only registered. Names and setters are paired by index and must
    // stay in the same order.
    std::string cursors = ResolveAliases("$CurrentDir\\$Cursors");
    const char* cursor_names[] = {"\\Unactive", "\\Active", "\\Pushed"};
    void (*setters[])(std::string, int) = {&XControl::SetNormalCursor, &XControl::SetActiveCursor,
                                           &XControl::SetPushedCursor};
    for (int i = 0; i < 3; ++i) {
        std::string name = cursors + cursor_names[i];
        AnimationLibrary::Add(name, 1, 16);
        AnimationLibrary::LoadFrames(name);
        setters[i](name, 1);
    }
    for (const Row& row : rows) {
        std::string base = ResolveAliases(row.alias) + row.name;
        int count = row.variants == 0 ? 1 : row.variants;
        // The first row gives six names, "\Collapse\1" to "\Collapse\6", each added with 1 and 23.
        // The "\Burn" row has 0 variants, so the loop runs once and adds the bare name. The eight
        // rows make 19 names in all.
        for (int v = 1; v <= count; ++v) {
            std::string name = row.variants == 0 ? base : base + "\\" + std::to_string(v);
            AnimationLibrary::Add(name, 1, row.last);
            AnimationLibrary::SetReleaseOnSwitch(name, row.release);
            if (row.variants != 0) {
                AnimationLibrary::SetNumberedVariants(name, true);
            }
        }
    }
}

bool CreateEnvironment(ScreenSize size, bool window_mode)
{
    intro_path = IntroPicturePath(ResolveAliases("$CurrentDir\\$Intro"), size);
    XTypeInfo info("\\\\::environment", "\\\\XEnvironment*", "\\\\BOOL Create(HINSTANCE hInstance,int nCmdShow)",
                   "XEnvironment");
    try {
        App().environment = new XEnvironment(info, kMainWindowTitle, kMainWindowTitle, 0, 0, size.width, size.height,
                                             intro_path, window_mode, 16);
    } catch (const XException&) {
        // When the constructor throws, the language frees the memory of the new object, so there
        // is nothing to delete. The null keeps the shutdown in Fail from touching it.
        App().environment = nullptr;
        // The error text is built before Fail is entered, and so before the shutdown runs.
        return Fail("the display could not be set up: " + LastErrorText());
    }
    return true;
}

} // namespace

AppSingletons& App()
{
    // Made on the first call with every pointer null, so it can be asked before Create has run.
    static AppSingletons singletons;
    return singletons;
}

const std::string& GetStartFailure()
{
    // A reference to text that the next Create clears; copy it to keep it longer.
    return start_failure;
}

bool Create()
{
    start_failure.clear();
    if (first_start) {
        // The game's own paths use the backslash as separator, so a folder named "a\b" would be
        // read as two. This needs no display and is therefore checked first.
        const std::string tree = host::NativeCurrentDirectory();
        const std::string odd = host::NameWithBackslash(tree);
        if (!odd.empty()) {
            return Fail("the path of the data tree " + tree + " has a folder whose name holds a backslash (\"" + odd +
                        "\"), which the game cannot name files in; rename or move it");
        }
        std::string reason;
        if (!CheckDisplay(reason)) {
            return Fail(reason.empty() ? "the display does not meet the program's requirements" : reason);
        }
        // SIGINT or SIGTERM during the checks or their box.
        if (host::StopSignal() != 0) {
            return Fail("stopped by signal " + std::to_string(host::StopSignal()));
        }
        // Only a lock held by another game stops the start; with other results it goes on. Once
        // taken, the lock stays through shutdowns and restarts.
        if (tree_lock.Take(host::CurrentDirectory()) == host::FolderLock::Result::HeldElsewhere) {
            return Fail("another game is running on the data tree " + host::NativePath(host::CurrentDirectory()) +
                        "; only one at a time can use it");
        }
        first_start = false;
    }
    // Must come before the environment, whose checks raise an error when the key map is not
    // filled.
    IKeyboardDevice::InitCodeMap();
    // Asked before loading because LoadPathInfos answers only true or false, while this can put
    // the problem into words.
    if (host::ReadProblem problem = host::ProblemOf("environment.xml"); problem != host::ReadProblem::None) {
        return Fail("environment.xml " + host::ProblemWords(problem, 0) + " in " +
                    host::NativePath(host::CurrentDirectory()));
    }
    if (!LoadPathInfos("environment.xml")) {
        return Fail("environment.xml in " + host::NativePath(host::CurrentDirectory()) + " could not be read");
    }
    EnablePathLog(false);

    App().options = new OptionsStore();
    // The options file is found through the aliases, so it can be loaded only after
    // environment.xml.
    OptionsStore::Load(ResolveAliases("$CurrentDir\\$Options") + "\\options.xml");
    ScreenSize size = UsableScreenSize(OptionsStore::GetOption("Main\\Options\\Display\\Resolution"));
    // Only the exact text "false" gives a window; an empty or different value gives full screen.
    bool window_mode = OptionsStore::GetOption("Main\\Options\\Display\\Screen") == "false";
    XCanvas::SetLineDrawingEnabled(false);
    // CreateEnvironment has already stored the reason and shut down, so a bare false is enough.
    if (!CreateEnvironment(size, window_mode)) {
        return false;
    }

    App().animations = new AnimationLibrary();
    CreateInputDevices();
    XDesktop* desktop = XEnvironment::GetDesktop();
    App().cursor = new MouseCursor(desktop, MouseCursor::cursor_z_order, 0, 0, 32, 32);
    App().cursor->SetRedrawParent(false);
    // The main loop fetches the cursor from the environment to move it, so it has to be registered
    // there as well as kept in App().
    XEnvironment::SetMouseCursor(App().cursor);
    App().timers = new XTimerManager();
    App().screens = new ScreenManager(nullptr);
    App().high_scores = new HighScoreTable();
    HighScoreTable::Load(ResolveAliases("$CurrentDir\\$HighScore") + "\\high_score.xml");
    if (desktop != nullptr) {
        SetDesktopPicture(desktop);
    }
    RegisterAnimations();
    // Without a sound registry the music is left out and the start still succeeds.
    if (XEnvironment::GetSoundRegistry() != nullptr) {
        XSoundRegistry::Play(XSoundRegistry::kMusic, ResolveAliases("$CurrentDir\\$Music") + "music.ogg", 0, true,
                             true);
    }
    return true;
}

void SetShutdownObserver(void (*observer)())
{
    shutdown_observer = observer;
}

void AppShutdown()
{
    // Called on repeated shutdowns too: a failed start runs one in Fail and another in RunProgram,
    // so the observer must bear more than one call.
    if (shutdown_observer != nullptr) {
        shutdown_observer();
    }
    // The level being played stops first.
    SetRoundRunning(false);
    // Create loads environment.xml anew on each start, so nothing is lost for a restart.
    ReleasePathInfos();
    AppSingletons& app = App();
    DeleteSingleton(app.animations);
    DeleteSingleton(app.keyboard);
    DeleteSingleton(app.timers);
    DeleteSingleton(app.mouse);
    // The environment is still there and must let go of the cursor before it is deleted. After an
    // early failure or on a repeated call there is no cursor, and the step is skipped.
    if (app.cursor != nullptr) {
        XEnvironment::SetMouseCursor(nullptr);
    }
    DeleteSingleton(app.cursor);
    DeleteSingleton(app.options);
    DeleteSingleton(app.screens);
    DeleteSingleton(app.high_scores);
    // Deleted after the devices, cursor and screens that were created on top of it.
    DeleteSingleton(app.environment);
    GlyphSet::ReleaseAllGlyphSets();
    XCanvas::ReleaseAll();
    // Made by the main loop, not by Create, so a restart has to make a new one after this call and
    // before the next Create.
    DeleteSingleton(app.frame_timer);
    XControl::FreeControlRoots();
    // The object framework's pool dump, which writes nothing.
    DumpObjectPool("e:\\pool.dat");
}
