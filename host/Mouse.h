// The system pointer (position in screen coordinates, buttons, wheel,
// warping) and the mouse motion the framework reads once per frame.
// Motion is the difference of pointer positions between polls, measured
// from where the pointer was last read or warped to, so a warp never
// comes back as motion. It is given in mouse counts of two pixels each:
// the mouse device doubles the counts, so the drawn cursor goes exactly
// where the pointer went, at the user's own pointer speed, and absolute
// pointers (tablets, remote desktops, XTest) land where they point.
// The scripted pointer is for tests and headless runs.
#pragma once

#include <memory>
#include <vector>

namespace host {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// Button bits of Pointer::Buttons.
inline constexpr unsigned kButtonLeft = 1u << 0;
inline constexpr unsigned kButtonRight = 1u << 1;
inline constexpr unsigned kButtonMiddle = 1u << 2;

class Pointer {
public:
    virtual ~Pointer() = default;
    // Screen coordinates.
    virtual Point Position() = 0;
    // Held buttons: bit 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
    virtual unsigned Buttons() = 0;
    // Puts the system pointer at a screen position.
    virtual void MoveTo(Point screen) = 0;
    // False while the pointer cannot be read (the motion poll then fails).
    virtual bool IsReadable() { return true; }

    // Wheel steps collected by the event queue until the next motion poll.
    void AddWheel(int steps) { this->wheel += steps; }
    int TakeWheel();
    // Buttons pressed since the last motion poll, collected by the event
    // queue: a press released again before that poll (a quick click in a
    // slow frame) still counts as held for it.
    void AddPresses(unsigned buttons) { this->presses |= buttons; }
    unsigned TakePresses();

private:
    int wheel = 0;
    unsigned presses = 0;
};

// SDL's pointer. Where the video driver has no screen-wide pointer (the
// headless drivers, Wayland) positions are the window's plus its origin.
class SdlPointer final : public Pointer {
public:
    Point Position() override;
    unsigned Buttons() override;
    void MoveTo(Point screen) override;
};

// Told by the event queue of each event of SDL's about the pointer or the
// window (motion, buttons, window events): SDL's pointer asks the X server
// where the pointer is away from the window only once after each.
void NotePointerNews();
// Told by the event queue of each X event of our window that tells where
// the pointer is (motion, crossing into the window or a grab's crossing,
// buttons): on X, SDL's pointer is where the last of them put it.
void NotePointerAt(Point screen);
// Told when the pointer leaves our window: until it comes back the window
// hears nothing of it, and the window itself may go from under it and come
// back elsewhere (minimised and restored), so the X server is asked again.
void NotePointerLeft();

class ScriptedPointer final : public Pointer {
public:
    Point Position() override;
    unsigned Buttons() override { return this->buttons; }
    void MoveTo(Point screen) override;
    bool IsReadable() override { return this->readable; }

    // The user moving the pointer or pressing buttons.
    void SetPosition(Point screen) { this->position = screen; }
    // The user moving the pointer while it is being read: after the next
    // read the pointer stands at the first of these, after the one after
    // that at the second, and so on.
    void MoveAfterReads(std::vector<Point> screens) { this->coming = std::move(screens); }
    int Reads() const { return this->reads; }
    void SetButtons(unsigned held) { this->buttons = held; }
    void SetReadable(bool on) { this->readable = on; }
    // Every MoveTo, in order.
    const std::vector<Point>& Moves() const { return this->moves; }

private:
    Point position;
    unsigned buttons = 0;
    bool readable = true;
    std::vector<Point> moves;
    std::vector<Point> coming;
    int reads = 0;
};

// The pointer the framework reads: SDL's unless one was set.
Pointer& CurrentPointer();
// Replaces it (null goes back to SDL's) and forgets the motion base.
void SetPointer(std::unique_ptr<Pointer> pointer);

// Pixels of pointer motion per mouse count.
inline constexpr int kPixelsPerCount = 2;

// Whole counts of a motion of `pixels` plus the pixel `rest` carried from
// the last poll, rounded down; `rest` becomes the pixel left over, 0 or 1.
int TakeCounts(int pixels, int& rest);

// Motion of one poll: pointer movement in counts (an odd pixel is carried
// to the next poll), wheel steps, and the held buttons, with those pressed
// since the last poll.
struct MouseMotion {
    int dx = 0;
    int dy = 0;
    int dz = 0;
    unsigned buttons = 0;
};

// A frame reads the pointer once: its motion, whether it is over the
// window, where it stands outside and whether a warp is needed all come
// from that one reading, so a pointer that moves while the frame runs is
// seen by the next frame as a whole, never by half of this one.
//
// Starts a frame: the next poll or reading reads the pointer anew.
void NewPointerFrame();
// Reads the pointer, keeps the reading for the frame and gives the motion
// since the last poll or warp. False when the pointer cannot be read;
// `out` then holds zero motion. While the window is being dragged by its
// title strip the drag owns the pointer: motion is zero.
bool PollMouseMotion(MouseMotion& out);
// The frame's reading: that of its poll or warp, else one taken now and
// kept for the frame.
Point PointerReading();
// The next motion is measured from the frame's reading with no odd pixel
// carried: for when the framework position takes the pointer's place.
void RestartPointerMotion();
// Moves the system pointer onto the drawn cursor at `screen` and makes that
// position the frame's reading and the base of the next motion, with no
// pixel carried; unless the frame's reading has the pointer there already,
// but for the pixel still carried (the cursor stands that far up and left
// of the pointer). The pointer that only motion moved is left where the
// user put it, so a warp never takes back motion that reached the system
// after the reading.
void WarpPointer(Point screen);

} // namespace host
