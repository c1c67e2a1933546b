/*
 * Drives the program through a run from a script and records what happens. Prepare opens the logs
 * and installs clock, input, audio and URL opener, so it has to succeed before Run starts the
 * program with this object as its frame hooks. Within a frame, FrameStarted feeds in the scripted
 * input, FramePresented saves shots and checks the picture, and FrameEnded writes times and screen
 * changes and posts the quit. The static trace callbacks find the run through traced_runner, which
 * Prepare sets and the destructor clears.
 */
#include "runner/HeadlessRunner.h"

#include "app/Application.h"
#include "controls/ConfirmationDialog.h"
#include "controls/XCustomEdit.h"
#include "controls/base/XControl.h"
#include "controls/base/XControlNode.h"
#include "controls/base/XControlTree.h"
#include "host/Audio.h"
#include "host/Clock.h"
#include "host/Events.h"
#include "host/Keyboard.h"
#include "host/MessageBox.h"
#include "host/Mouse.h"
#include "host/PointerButtons.h"
#include "host/PictureFile.h"
#include "host/StopSignals.h"
#include "host/UrlOpener.h"
#include "host/Window.h"
#include "platform/AnimationLibrary.h"
#include "platform/XDirect3DDevice.h"
#include "platform/XEnvironment.h"
#include "platform/XGraphicDevice.h"
#include "runner/LoggingAudio.h"
#include "screens/ScreenManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {
// The runner whose trace the event observer writes (there is one per run).
HeadlessRunner* traced_runner = nullptr;

// Headless runs open no browser: a web address the program would open is
// checked as always and written to the trace ("FRAME open URL").
class TracedUrlOpener final : public host::UrlOpener {
public:
    explicit TracedUrlOpener(std::FILE* x_trace) : trace(x_trace) {}
    bool Open(const std::string& url) override
    {
        // A refused address returns false and leaves no line. An accepted one reports success even
        // without a trace file, so the program goes on as if it had been opened.
        if (!host::IsOpenableUrl(url)) {
            return false;
        }
        if (this->trace != nullptr) {
            std::fprintf(this->trace, "%d open %s\n", CurrentFrame(), url.c_str());
        }
        return true;
    }

private:
    std::FILE* trace; // not owned
};
} // namespace

HeadlessRunner::HeadlessRunner(const RunnerOptions& x_options) : options(x_options) {}

HeadlessRunner::~HeadlessRunner()
{
    // The observers go before the files are closed, because their callbacks write to the trace. A
    // runner that installed none leaves those of another in place.
    if (traced_runner == this) {
        XControl::SetEventObserver(nullptr);
        SetShutdownObserver(nullptr);
        traced_runner = nullptr;
    }
    // The traced opener writes to this run's trace, closed below.
    if (dynamic_cast<TracedUrlOpener*>(&host::CurrentUrlOpener()) != nullptr) {
        host::SetUrlOpener(nullptr);
    }
    if (this->audio_log != nullptr) {
        std::fclose(this->audio_log);
    }
    if (this->trace != nullptr) {
        std::fclose(this->trace);
    }
    if (this->frame_log != nullptr) {
        std::fclose(this->frame_log);
    }
}

bool HeadlessRunner::Prepare(std::string& error)
{
    if (!this->options.input_file.empty() && !this->script.LoadFile(this->options.input_file, error)) {
        return false;
    }
    // Shots from the options are appended after the script's events, so within one frame the
    // script's own shots are saved first.
    for (const auto& [frame, path] : this->options.shots) {
        this->script.AddShot(frame, path);
    }
    // An empty path means the log is not wanted: that counts as success and leaves the pointer
    // null, which the writers test before each use.
    auto open = [&](const std::string& path, std::FILE*& into) {
        if (path.empty()) {
            return true;
        }
        into = std::fopen(path.c_str(), "w");
        if (into == nullptr) {
            error = "cannot write \"" + path + "\"";
        }
        return into != nullptr;
    };
    // If a later file fails to open, the earlier ones stay in their members and the destructor
    // closes them.
    if (!open(this->options.audio_log_file, this->audio_log) || !open(this->options.trace_file, this->trace) ||
        !open(this->options.frame_log_file, this->frame_log)) {
        return false;
    }
    if (this->trace != nullptr) {
        traced_runner = this;
        XControl::SetEventObserver(&HeadlessRunner::TraceEvent);
        SetShutdownObserver(&HeadlessRunner::TraceShutdown);
    }
    if (!this->options.real_time) {
        host::SetClock(std::make_unique<host::VirtualClock>(0, 1));
    }
    if (!this->options.window) {
        host::SetMessageBoxesEnabled(false);
        SetFailureBoxes(false);
        // The host takes over both devices, and the raw pointers kept here are how Apply reaches
        // them; they hold only while the host keeps these devices. With a real window both stay
        // null, and Apply takes that as its sign to move the system pointer and to skip key
        // events.
        auto keys = std::make_unique<host::ScriptedKeyboard>();
        this->keyboard = keys.get();
        host::SetKeyboard(std::move(keys));
        auto mouse = std::make_unique<host::ScriptedPointer>();
        this->pointer = mouse.get();
        host::SetPointer(std::move(mouse));
    }
    std::unique_ptr<host::AudioOutput> audio;
    if (this->options.window) {
        // Opening the sound device may wait on a sound server: a stop ends
        // it at once, as it ends the program's start-up.
        host::StopAtOnce at_once(true);
        audio = std::make_unique<host::MixerAudio>();
    } else {
        audio = std::make_unique<host::RecordingAudio>();
        // Only the system's opener: a test may have put in its own.
        if (dynamic_cast<host::SystemUrlOpener*>(&host::CurrentUrlOpener()) != nullptr) {
            host::SetUrlOpener(std::make_unique<TracedUrlOpener>(this->trace));
        }
    }
    // The logger wraps whichever output was chosen above, so the audio log works with and without
    // a window.
    if (this->audio_log != nullptr) {
        audio = std::make_unique<LoggingAudio>(std::move(audio), this->audio_log, &CurrentFrame);
    }
    host::SetAudio(std::move(audio));
    XGraphicDevice::SetConfiguredKind(this->options.device);
    // Reading a frame back from the renderer costs; only snapshots need it.
    XDirect3DDevice::KeepDrawnFrames(this->options.device == 3 && !this->options.shots.empty());
    return true;
}

int HeadlessRunner::Run()
{
    int code = RunProgram(this);
    if (this->options.stats) {
        std::printf("%s\n", this->stats.Line().c_str());
        // The tally is a running total; taking off the snapshot from frame stats_from leaves what
        // was presented from that frame on.
        const host::PresentTally& now = host::Presented();
        std::printf("presents %lld presented_pixels %lld\n", now.presents - this->presented_before.presents,
                    now.pixels - this->presented_before.pixels);
    }
    // Status 3 stands for a run that ended with 0 but had differing pictures; another status from
    // the program is kept. The count is of reports, not frames: one checked frame can add two, for
    // the screen and for the repaint.
    if (this->mismatches > 0) {
        std::fprintf(stderr, "quellmark-run: %d frames differ from a full repaint or from the screen\n",
                     this->mismatches);
        return code == 0 ? 3 : code;
    }
    return code;
}

void HeadlessRunner::TraceEvent(XControl* control, int kind)
{
    HeadlessRunner* runner = traced_runner;
    if (runner == nullptr || runner->trace == nullptr)
        return;
    // Events that come before the first FrameStarted are written with frame 0, the initial value
    // of current_frame.
    std::fprintf(runner->trace, "%d %s %d\n", runner->current_frame, control->GetName().c_str(), kind);
}

void HeadlessRunner::TraceShutdown()
{
    if (traced_runner != nullptr && traced_runner->trace != nullptr) {
        std::fprintf(traced_runner->trace, "%d shutdown\n", CurrentFrame());
    }
}

void HeadlessRunner::FrameStarted(int frame)
{
    this->current_frame = frame;
    // Taken before this frame is presented, so its own present counts in the statistics.
    if (frame == this->options.stats_from)
        this->presented_before = host::Presented();
    host::Window& window = host::Window::Get();
    // Runs in the first two frames that find a window, one step in each. If the window exists from
    // frame 1 and is 640 x 480, frame 1 puts the pointer at the drawn cursor and frame 2 at
    // 320,240. With a real window the pointer is left alone.
    if (this->pointer != nullptr && this->pointer_placed < 2 && window.Exists()) {
        ScriptEvent place;
        place.verb = ScriptVerb::Move;
        if (this->pointer_placed == 0) {
            // The pointer starts where the drawn cursor starts: the first
            // motion poll only takes its position.
            place.x = XControl::GetCursorX();
            place.y = XControl::GetCursorY();
        } else {
            // Then it moves over the middle of the window.
            place.x = window.Width() / 2;
            place.y = window.Height() / 2;
        }
        ++this->pointer_placed;
        // Placed before the script's events, so a scripted move in the same frame has the last
        // word.
        this->Apply(place);
    }
    for (const ScriptEvent& event : this->script.EventsOf(frame)) {
        // Shots wait for FramePresented, when this frame's picture is there to save.
        if (event.verb != ScriptVerb::Shot) {
            this->Apply(event);
        }
    }
}

void HeadlessRunner::Apply(const ScriptEvent& event)
{
    host::Window& window = host::Window::Get();
    // Pointer verbs go the way the system's input goes: the pointer moves
    // (the mouse device turns its positions into motion and the main loop
    // moves the drawn cursor), and SDL's queue gets the motion and button
    // events the window would get, at the pointer's position.
    host::Point at = host::CurrentPointer().Position();
    // Where the pointer stands before this event, in window coordinates. Button events are
    // reported there, since the script gives them no position; a move brings its own.
    int x = at.x - window.Left();
    int y = at.y - window.Top();
    unsigned buttons = host::CurrentPointer().Buttons();
    unsigned held = host::HeldFromButtons(buttons);
    host::Message message;
    message.screen_x = at.x;
    message.screen_y = at.y;
    // The keys go to the keyboard at once, the pointer's events through
    // SDL's queue: the keyboard notes the pointer here, among the keys in
    // the order the script gives.
    const bool pointer_verb =
        event.verb == ScriptVerb::Move || event.verb == ScriptVerb::Press || event.verb == ScriptVerb::Release;
    if (pointer_verb && this->keyboard != nullptr)
        this->keyboard->NotePointer();
    switch (event.verb) {
    case ScriptVerb::Move: {
        // The script counts from the window's corner, the pointer from the screen's. With the
        // window at 100,50 a move to 10,20 sets the pointer to 110,70, while the injected motion
        // keeps 10,20.
        host::Point to{window.Left() + event.x, window.Top() + event.y};
        if (this->pointer == nullptr) {
            // A real window: the system pointer moves and the system
            // reports the motion itself.
            host::CurrentPointer().MoveTo(to);
            return;
        }
        // The position is set before the motion is queued, so whoever handles the event already
        // finds the pointer at its new place.
        this->pointer->SetPosition(to);
        host::inject::MouseMotion(event.x, event.y, held);
        return;
    }
    case ScriptVerb::Press:
    case ScriptVerb::Release: {
        bool down = event.verb == ScriptVerb::Press;
        unsigned bit = event.right ? host::kButtonRight : host::kButtonLeft;
        if (this->pointer != nullptr) {
            // Only this button's bit changes, so the other button stays held through a press or
            // release.
            this->pointer->SetButtons(down ? buttons | bit : buttons & ~bit);
        }
        // SDL numbers the left button 1 and the right one 3. This goes out with a real window too,
        // where no scripted pointer holds the button state.
        host::inject::MouseButton(event.right ? 3 : 1, down, x, y);
        return;
    }
    case ScriptVerb::KeyDown:
    case ScriptVerb::KeyUp:
        if (this->keyboard != nullptr) {
            event.verb == ScriptVerb::KeyDown ? this->keyboard->Press(event.x) : this->keyboard->Release(event.x);
        }
        return;
    case ScriptVerb::Close:
        message.kind = host::MessageKind::Close;
        host::EventQueue::Post(message);
        return;
    case ScriptVerb::Minimize:
        message.kind = host::MessageKind::Minimized;
        host::EventQueue::Post(message);
        return;
    case ScriptVerb::Restore:
        message.kind = host::MessageKind::Restored;
        host::EventQueue::Post(message);
        return;
    // FrameStarted filters shots out, so this case only completes the switch.
    case ScriptVerb::Shot: return;
    }
}

void HeadlessRunner::FramePresented(int frame)
{
    // Shots come before the repaint check, because the check draws the whole picture anew into the
    // same back buffer. A shot taken after it would show the forced repaint instead of what the
    // frame itself drew.
    for (const ScriptEvent& event : this->script.EventsOf(frame)) {
        if (event.verb == ScriptVerb::Shot) {
            SaveBackBuffer(event.path, this->options.shot_area);
        }
    }
    // With check_repaint_every at 5, frames 5, 10, 15 and so on are checked. On those frames
    // TraceCarets below reads the repainted buffer.
    if (this->options.check_repaint && frame % this->options.check_repaint_every == 0) {
        this->CheckRepaint(frame);
    }
    if (this->options.trace_carets && this->trace != nullptr) {
        this->TraceCarets(frame);
    }
}

void HeadlessRunner::FrameEnded(int frame, double work_ms)
{
    // One number a frame: kept only when asked for, so long runs stay flat.
    if (this->options.stats && frame >= this->options.stats_from) {
        this->stats.Add(work_ms);
    }
    if (this->frame_log != nullptr) {
        // Intervals are measured on the steady clock and not on the host's, so they are real time
        // even when the program runs on the virtual clock.
        const auto now = std::chrono::steady_clock::now();
        // A time point still at its default means no frame has ended yet; the first line therefore
        // gets interval 0.
        const bool first = this->last_frame_end == std::chrono::steady_clock::time_point{};
        const double interval =
            first ? 0 : std::chrono::duration<double, std::milli>(now - this->last_frame_end).count();
        this->last_frame_end = now;
        std::fprintf(this->frame_log, "%d %.3f %.3f\n", frame, work_ms, interval);
    }
    std::string screen = ScreenManager::GetCurrentKey();
    // An empty key is passed over without being remembered: going from one screen through an empty
    // key back to the same screen writes no second line.
    if (this->trace != nullptr && screen != this->traced_screen && !screen.empty()) {
        this->traced_screen = screen;
        std::fprintf(this->trace, "%d screen %s\n", frame, screen.c_str());
        std::fflush(this->trace);
    }
    // The notice box the screen shows, when its text changes.
    ConfirmationDialog* notice = ScreenManager::GetNoticeBox();
    std::string shown = notice != nullptr && notice->IsShown() ? notice->GetText() : std::string();
    if (this->trace != nullptr && shown != this->traced_notice) {
        // A hidden box counts as empty text, which is remembered but not written. The same notice
        // shown again later therefore gets a new line.
        this->traced_notice = shown;
        if (!shown.empty()) {
            std::fprintf(this->trace, "%d notice %s\n", frame, shown.c_str());
            std::fflush(this->trace);
        }
    }
    // On the wall clock a script outside reads the trace as it grows.
    if (this->trace != nullptr && this->options.real_time) {
        std::fflush(this->trace);
    }
    // Comes last, so the final frame's times and trace lines are written before the quit is
    // posted.
    if (frame == this->options.frames) {
        host::EventQueue::PostQuit(0);
    }
}

namespace {

bool SameFrame(const host::Surface& a, const host::Surface& b)
{
    // The sizes must agree before rows are compared, since the loop reads both surfaces by the
    // width and height of the first.
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y) {
        if (std::memcmp(a.Row(y), b.Row(y), static_cast<std::size_t>(a.Width()) * 4) != 0)
            return false;
    }
    return true;
}

// The smallest rectangle holding every pixel that differs (same sizes).
host::Rect DifferingBox(const host::Surface& a, const host::Surface& b)
{
    // The box starts inside out, so the first differing pixel sets all four sides. Differences at
    // 3,5 and 7,6 give x 3, y 5, width 5, height 2. Equal surfaces would give a negative size, so
    // callers compare with SameFrame first.
    int left = a.Width(), top = a.Height(), right = -1, bottom = -1;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.Row(y)[x] != b.Row(y)[x]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return host::Rect{left, top, right - left + 1, bottom - top + 1};
}

// The visible controls of the tree that `pick` takes.
template <typename Pick>
std::vector<XControl*> ShownControls(Pick pick)
{
    std::vector<XControl*> found;
    XControlTree* tree = XControl::GetTree();
    // A stack replaces recursion. Nodes are taken from its end, so the last child comes first, and
    // that is the order of the result.
    std::vector<XControlNode*> nodes;
    if (tree != nullptr && tree->GetRoot() != nullptr) {
        nodes.push_back(tree->GetRoot());
    }
    while (!nodes.empty()) {
        XControlNode* node = nodes.back();
        nodes.pop_back();
        XControl* control = node->GetControl();
        if (control != nullptr && control->IsVisible() && pick(control)) {
            found.push_back(control);
        }
        // Children are walked even below a control that is hidden or not picked; each is judged by
        // its own IsVisible.
        for (XControlNode* child : node->ChildNodes()) {
            nodes.push_back(child);
        }
    }
    return found;
}

// The visible controls an animation plays on.
std::vector<XControl*> AnimatedControls()
{
    return ShownControls([](XControl* control) { return AnimationLibrary::IsAttached(control); });
}

bool NearColour(host::Color a, host::Color b)
{
    // Compares the three low bytes one by one and ignores the top byte. Channel values 255 and 200
    // differ by 55 and pass; 255 and 190 differ by 65 and fail.
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 60) {
            return false;
        }
    }
    return true;
}

// True when the back buffer shows a caret in the edit: a column of its
// caret colour at least half the edit's inner height.
bool ShowsCaret(const host::Surface& back, XCustomEdit& edit)
{
    const host::Color caret = edit.GetCaretColor();
    // The edit's rectangle is cut to the back buffer, so an edit partly off the screen is searched
    // only where it shows.
    const int left = std::max(0, edit.GetAbsLeft()), top = std::max(0, edit.GetAbsTop());
    const int right = std::min(back.Width(), edit.GetAbsLeft() + edit.GetWidth());
    const int bottom = std::min(back.Height(), edit.GetAbsTop() + edit.GetHeight());
    // An edit 24 high needs (24 - 4) / 2 = 10 matching pixels in a column; very low edits need at
    // least 2.
    const int tall = std::max(2, (edit.GetHeight() - 4) / 2);
    for (int x = left; x < right; ++x) {
        int run = 0;
        for (int y = top; y < bottom; ++y) {
            host::Color pixel = 0;
            // The run must be unbroken: a pixel of another colour, or one that cannot be read,
            // starts the count again at 0.
            run = back.ReadPixel(x, y, &pixel) && NearColour(pixel, caret) ? run + 1 : 0;
            if (run >= tall) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

void HeadlessRunner::TraceCarets(int frame)
{
    XGraphicDevice* device = XObject::GetGraphicDevice();
    const host::Surface* back = device != nullptr ? device->GetBackBuffer() : nullptr;
    if (back == nullptr) {
        return;
    }
    std::string names;
    for (XControl* control : ShownControls([](XControl* c) { return dynamic_cast<XCustomEdit*>(c) != nullptr; })) {
        // The cast needs no check of its own, as the filter above let only XCustomEdit controls
        // through.
        if (ShowsCaret(*back, *static_cast<XCustomEdit*>(control))) {
            names += " " + std::to_string(control->GetAbsLeft()) + "," + std::to_string(control->GetAbsTop());
        }
    }
    // The text starts empty, so nothing is written until a first caret shows. When the last one
    // goes, the line has no places after "carets"; a blinking caret thus writes a line at each
    // change.
    if (names != this->traced_carets) {
        this->traced_carets = names;
        std::fprintf(this->trace, "%d carets%s\n", frame, names.c_str());
    }
}

void HeadlessRunner::ReportMismatch(int frame, const char* what, const host::Surface& a, const host::Surface& b)
{
    // Only the first ten reports are printed, but the count goes on, because Run takes its total
    // and the exit status from it.
    if (++this->mismatches > 10) {
        return;
    }
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        std::fprintf(stderr, "quellmark-run: frame %d: %s has another size\n", frame, what);
        return;
    }
    host::Rect box = DifferingBox(a, b);
    std::fprintf(stderr, "quellmark-run: frame %d: %s differs in %dx%d at %d,%d (screen %s)\n", frame, what, box.w,
                 box.h, box.x, box.y, ScreenManager::GetCurrentKey().c_str());
}

void HeadlessRunner::CheckRepaint(int frame)
{
    XGraphicDevice* device = XObject::GetGraphicDevice();
    host::Surface* back = device != nullptr ? device->GetBackBuffer() : nullptr;
    if (back == nullptr || App().environment == nullptr) {
        return;
    }
    // Must come before the repaint below, which changes the back buffer. A device without a
    // presented frame skips this comparison.
    if (const host::Surface* screen = device->GetPresentedFrame(); screen != nullptr && !SameFrame(*screen, *back)) {
        this->ReportMismatch(frame, "the screen", *screen, *back);
    }
    // Keeps a copy of what the program's own partial drawing left, since the full repaint goes
    // into the back buffer itself. If the copy cannot be made, the repaint is not checked.
    std::unique_ptr<host::Surface> painted = host::Surface::Create(back->Width(), back->Height());
    if (!painted || !painted->Blit(*back, 0, 0, back->Width(), back->Height(), 0, 0)) {
        return;
    }
    XControl::MarkAllForRepaint();
    App().environment->Render(true);
    // A playing animation's frame is drawn by its timer, not by a repaint.
    for (XControl* control : AnimatedControls()) {
        // Inside each animated control the repaint's pixels are copied over the kept picture, so
        // these areas compare equal. The rectangle is cut to the buffer first: a control at left
        // -10 with width 30 covers columns 0 to 19.
        const int left = std::max(0, control->GetAbsLeft()), top = std::max(0, control->GetAbsTop());
        const int right = std::min(back->Width(), control->GetAbsLeft() + control->GetWidth());
        const int bottom = std::min(back->Height(), control->GetAbsTop() + control->GetHeight());
        if (right > left && bottom > top) {
            painted->Blit(*back, left, top, right - left, bottom - top, left, top);
        }
    }
    if (!SameFrame(*painted, *back)) {
        this->ReportMismatch(frame, "the back buffer against a full repaint", *painted, *back);
    }
}

bool HeadlessRunner::SaveBackBuffer(const std::string& path, RunnerOptions::Area area)
{
    XGraphicDevice* device = XObject::GetGraphicDevice();
    const host::Surface* surface = device != nullptr ? device->GetBackBuffer() : nullptr;
    // Kind 3 shows what its renderer drew from the sprites.
    if (auto* d3d = dynamic_cast<XDirect3DDevice*>(device); d3d != nullptr && d3d->GetDrawnFrame() != nullptr)
        surface = d3d->GetDrawnFrame();
    if (surface == nullptr) {
        std::fprintf(stderr, "quellmark-run: no back buffer to save as %s\n", path.c_str());
        return false;
    }
    // Width 0 asks for the full size of the surface, whatever height was given.
    if (area.width == 0) {
        area.width = surface->Width();
        area.height = surface->Height();
    }
    // In a frame 800 wide, an area at x 700 with width 200 is cut to 100 columns; at x 800 nothing
    // is left and the shot is refused.
    const int width = std::min(area.width, surface->Width() - area.x);
    const int height = std::min(area.height, surface->Height() - area.y);
    if (width < 1 || height < 1) {
        std::fprintf(stderr, "quellmark-run: the shot area lies outside the %d x %d frame\n", surface->Width(),
                     surface->Height());
        return false;
    }
    host::PixelImage image(width, height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            host::Color colour = 0;
            surface->ReadPixel(area.x + x, area.y + y, &colour);
            // COLORREF 0x00BBGGRR to 0x00RRGGBB
            image.Set(x, y, ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF));
        }
    }
    return host::WritePngFile(path, image);
}
