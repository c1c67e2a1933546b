/*
 * Finds out how little of a container's canvas has to be composed again. Begin records the
 * background and a look of each canvas to be drawn, compares them with those of the last round and
 * limits the canvas's writes to the rectangles that differ. The owner then draws, and End lifts
 * the limit and keeps the new records for the next comparison. ChangedBetween hands the damage to
 * an enclosing container, which can then narrow its own work in the same way. Begin and End must
 * therefore come in pairs.
 */
#include "controls/base/Composition.h"

#include "controls/base/XControlNode.h"
#include "controls/base/XWinControl.h"
#include "platform/XCanvas.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// Writes that reach nothing: a limit without area.
const std::vector<host::Rect> kNowhere{host::Rect{}};

void AddArea(std::vector<host::Rect>& found, const host::Rect& r)
{
    if (r.w > 0 && r.h > 0)
        found.push_back(r);
}

} // namespace

// Slot 0 stands for a child's own canvas, while the owner's parts use their index plus one, so the
// pair of control and slot tells the canvases apart.
inline Composition::Look Composition::LookOf(const XControl* control, int slot, const XCanvas* picture, int x, int y,
                                             int width, int height)
{
    Look look{control, slot, picture->GetPictureId(), 0, x, y, picture->GetWidth(), picture->GetHeight(), {}};
    // Only a canvas that shows within the owner's needs its version: one
    // wholly outside it changes nothing there, whatever its pixels, and
    // where its empty place lies matters to no comparison.
    const host::Rect drawn{x, y, look.width, look.height};
    const host::Rect whole{0, 0, width, height};
    if (!host::Overlap(drawn, whole))
        return look;
    const bool within = x >= 0 && y >= 0 && x + drawn.w <= width && y + drawn.h <= height;
    // The place is the visible part only. In an owner of 100 by 50, a canvas of 40 by 20 at (80,
    // 10) gets the place (80, 10) with size 20 by 20.
    look.place = within ? drawn : host::Intersect(drawn, whole);
    look.version = picture->GetVersion();
    return look;
}

// Gathers the owner's values that its background depends on. One that is left out here could
// change without forcing a whole composition.
void Composition::ReadBackground(XWinControl* owner, bool settled, Background& read)
{
    const XCanvas* canvas = owner->GetCanvas();
    for (int i = 0; i < 9; ++i)
        read.textures[i] = owner->TextureName(i);
    read.colour = owner->StateColour();
    read.width = canvas->GetWidth();
    read.height = canvas->GetHeight();
    read.transparent = owner->IsTransparent();
    read.transparent_colour = owner->GetTransparentColor();
    read.bevel_inner = owner->GetBevelInner();
    read.bevel_outer = owner->GetBevelOuter();
    read.bevel_width = owner->GetBevelWidth();
    read.border_width = owner->GetBorderWidth();
    read.outer_up_colour = owner->GetOuterUpColor();
    read.outer_down_colour = owner->GetOuterDownColor();
    read.inner_up_colour = owner->GetInnerUpColor();
    read.inner_down_colour = owner->GetInnerDownColor();
    read.frame_gap_left = owner->GetFrameGapLeft();
    read.frame_gap_right = owner->GetFrameGapRight();
    read.settled = owner->IsBackgroundSettled() && settled;
}

void Composition::CollectLooks(XWinControl* owner, const std::vector<Part>& parts)
{
    std::vector<Look>& found = this->pending;
    // Looks must be added in drawing order, because FindDamage reads a changed order as a change
    // of what covers what.
    found.clear();
    const XCanvas* canvas = owner->GetCanvas();
    const int width = canvas->GetWidth();
    const int height = canvas->GetHeight();
    const XControlNode* node = XControl::ChildrenNode(owner);
    found.reserve(parts.size() + (node != nullptr ? static_cast<std::size_t>(node->ChildCount()) : 0));
    // As the owner draws them: the parts, then the children DrawChildren draws.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].canvas != nullptr)
            found.push_back(
                LookOf(owner, static_cast<int>(i) + 1, parts[i].canvas, parts[i].x, parts[i].y, width, height));
    }
    if (node == nullptr)
        return;
    node->ReadChildControls([&](XControl* child) {
        XCanvas* picture = child->GetCanvas();
        if (picture == nullptr || !picture->IsDirty() || !child->IsVisible())
            return;
        // Scrolling moves the child against its own position: Left 30 with an offset of 10 is
        // drawn at 20.
        found.push_back(LookOf(child, 0, picture, child->GetLeft() - child->GetScrollOffsetX(),
                               child->GetTop() - child->GetScrollOffsetY(), width, height));
    });
}

// True means the damage is small enough for a limited composition. False asks for the whole, and
// spread then tells whether the damage list is complete all the same.
bool Composition::CompareLooks(const host::Rect& whole)
{
    const std::vector<Look>& found = this->pending;
    auto same_canvas = [](const Look& a, const Look& b) { return a.control == b.control && a.slot == b.slot; };
    // While the canvases come as they came last time, each look is
    // compared with the one at its own index before.
    std::size_t front = 0;
    while (front < found.size() && front < this->looks.size() && same_canvas(found[front], this->looks[front])) {
        AddChange(found[front], this->looks[front], this->damage);
        ++front;
    }
    if (front == found.size() && front == this->looks.size()) {
        const bool small = SettleDamage(whole, this->damage);
        this->spread = !small;
        return small;
    }
    // The looks matched one by one from the front so far, and those that
    // match from the back, need no search.
    std::size_t back = 0;
    // The sum of both counts is bounded by both lists, so no look is matched from two ends. With
    // A, B, C before and A, X, B, C now, front is 1 and back is 2, and only X is searched for.
    while (front + back < found.size() && front + back < this->looks.size() &&
           same_canvas(found[found.size() - 1 - back], this->looks[this->looks.size() - 1 - back]))
        ++back;
    // FindDamage goes through all looks again, the front ones included, so what the first loop
    // collected would be counted twice.
    this->damage.clear();
    return FindDamage(found, whole, this->damage, front, back, &this->spread);
}

// Returns whether there is anything to draw. The limit stays on the canvas after a false return
// too, so End has to follow in either case.
bool Composition::Begin(XWinControl* owner, const std::vector<Part>& parts, bool settled)
{
    this->limited = this->narrowed = false;
    this->damage.clear();
    XCanvas* canvas = owner->GetCanvas();
    if (canvas == nullptr) {
        this->pending.clear();
        this->whole_next = true;
        return true;
    }
    this->from_version = canvas->GetVersion();
    ReadBackground(owner, settled, this->pending_background);
    this->background_changed = !(this->pending_background == this->background);
    // Any of these makes the looks an insufficient guide: a version other than the one End saw
    // means that something else wrote to the canvas, and a paint handler may draw anywhere.
    const bool changed_otherwise = this->whole_next || this->round != whole_round ||
                                   !this->pending_background.settled || this->background_changed ||
                                   this->from_version != this->to_version ||
                                   owner->GetEventHandler(ev_paint) != nullptr;
    // Needed even for a whole composition, since End keeps these looks for the next comparison.
    CollectLooks(owner, parts);
    this->spread = false;
    // Compared only when nothing else has the whole composed: then the
    // owner's size is the one the looks before were taken on.
    const bool composes_whole =
        changed_otherwise || !CompareLooks(host::Rect{0, 0, canvas->GetWidth(), canvas->GetHeight()});
    this->whole_next = false;
    this->round = whole_round;
    if (composes_whole) {
        // Where nothing changed the canvas already shows what composing
        // would draw. The back buffer's writes are its damage: it is drawn whole.
        this->narrowed = this->spread && !canvas->IsBackBuffer();
        if (this->narrowed)
            canvas->LimitWrites(this->damage);
        // Replaced only after the narrowed limit was set: a whole composition reports the full
        // canvas as changed, even where its writes were narrowed.
        this->damage.assign(1, host::Rect{0, 0, canvas->GetWidth(), canvas->GetHeight()});
        return true;
    }
    this->limited = true;
    // An empty list lifts the limit, as End does, so "nothing changed" has to be passed as one
    // rectangle without area.
    canvas->LimitWrites(this->damage.empty() ? kNowhere : this->damage);
    return !this->damage.empty();
}

void Composition::End(XWinControl* owner)
{
    XCanvas* canvas = owner->GetCanvas();
    if ((this->limited || this->narrowed) && canvas != nullptr)
        canvas->LimitWrites({});
    this->limited = this->narrowed = false;
    // The buffers change places, so the next looks need no new one.
    std::swap(this->looks, this->pending);
    this->pending.clear();
    // Unchanged backgrounds are equal already and need no swap.
    if (this->background_changed)
        std::swap(this->background, this->pending_background);
    this->background_changed = false;
    // Taken after drawing, so that the next Begin can tell its own writes from later ones.
    this->to_version = canvas != nullptr ? canvas->GetVersion() : 0;
    if (canvas == nullptr)
        this->whole_next = true;
}

// Null means that the change is unknown, while an empty list means that nothing changed. After a
// composition from version 7 to 9, asking for 7 to 9 gives the damage and 6 to 9 gives null.
const std::vector<host::Rect>* Composition::ChangedBetween(std::uint64_t from, std::uint64_t to) const
{
    if (this->limited || from != this->from_version || to != this->to_version)
        return nullptr;
    return &this->damage;
}

// Compares without matching the ends first. It reads the pending looks, which End empties, so it
// belongs between Begin and End.
bool Composition::FindDamagePlainly(XWinControl* owner, std::vector<host::Rect>& found) const
{
    found.clear();
    const XCanvas* canvas = owner->GetCanvas();
    return canvas != nullptr && FindDamage(this->pending, {0, 0, canvas->GetWidth(), canvas->GetHeight()}, found, 0, 0);
}

void Composition::AddChange(const Look& look, const Look& before, std::vector<host::Rect>& found)
{
    // A quick way out for identical bytes. Looks that differ only in padding fail it and are
    // caught by the field checks below.
    if (std::memcmp(&look, &before, sizeof(Look)) == 0)
        return;
    const bool stays = before.picture == look.picture && before.origin_x == look.origin_x &&
                       before.origin_y == look.origin_y && before.place.x == look.place.x &&
                       before.place.y == look.place.y && before.place.w == look.place.w &&
                       before.place.h == look.place.h;
    if (stays && before.version == look.version)
        return;
    // A container child that composed only parts of itself since then
    // changed only there.
    const std::vector<host::Rect>* inside = nullptr;
    if (stays && look.slot == 0) {
        if (const auto* composer = dynamic_cast<const XWinControl*>(look.control))
            inside = composer->ChangedBetween(before.version, look.version);
    }
    // Both places count: the old one has to be uncovered and the new one drawn.
    if (inside == nullptr) {
        AddArea(found, before.place);
        AddArea(found, look.place);
        return;
    }
    // The child's rectangles are in its own coordinates. With its origin at (20, 10), one at (5,
    // 5) lands at (25, 15), clipped to the visible place.
    for (const host::Rect& r : *inside)
        AddArea(found, host::Intersect(host::Rect{r.x + look.origin_x, r.y + look.origin_y, r.w, r.h}, look.place));
}

bool Composition::SettleDamage(const host::Rect& whole, std::vector<host::Rect>& found)
{
    host::MergeOverlapping(found);
    // Much of the owner at once is composed whole.
    long area = 0;
    for (const host::Rect& r : found)
        area += static_cast<long>(r.w) * r.h;
    // Less than half counts as small. Of 100 by 50, an area of 2499 passes and 2500 does not; an
    // owner without area never passes.
    return area * 2 < static_cast<long>(whole.w) * whole.h;
}

// Front and back are the numbers of looks already matched at either end, and together must not
// exceed either list. When the order changed it returns false with nothing added to found and wide
// untouched.
bool Composition::FindDamage(const std::vector<Look>& now, const host::Rect& whole, std::vector<host::Rect>& found,
                             std::size_t front, std::size_t back, bool* wide) const
{
    const std::size_t count = now.size();
    const std::size_t count_before = this->looks.size();
    auto same_control = [](const Look& a, const Look& b) { return a.control == b.control && a.slot == b.slot; };
    auto key_less = [](const Look* a, const Look* b) {
        // std::less gives unrelated pointers a total order, which the plain operator does not
        // promise.
        return std::less<const XControl*>()(a->control, b->control) || (a->control == b->control && a->slot < b->slot);
    };
    // A canvas is drawn once: those of the ends match nothing between them.
    std::vector<const Look*> sorted;
    sorted.reserve(count_before - front - back);
    for (std::size_t j = front; j < count_before - back; ++j)
        sorted.push_back(&this->looks[j]);
    std::sort(sorted.begin(), sorted.end(), key_less);
    std::vector<int> before_of(count, -1);
    std::vector<bool> kept(count_before, false);
    for (std::size_t i = 0; i < count; ++i) {
        if (i < front || i >= count - back) {
            // A look at the back keeps its distance from the end: with 4 looks now and 3 before,
            // index 2 maps to 1. Unsigned wrap-around on the way cancels out.
            before_of[i] = static_cast<int>(i < front ? i : i - count + count_before);
        } else {
            auto at = std::lower_bound(sorted.begin(), sorted.end(), &now[i], key_less);
            if (at == sorted.end() || !same_control(**at, now[i]))
                continue;
            before_of[i] = static_cast<int>(*at - this->looks.data());
        }
        kept[static_cast<std::size_t>(before_of[i])] = true;
    }
    // Canvases drawn both times must keep their order, or what lies over
    // what may have changed anywhere.
    int last = -1;
    for (int before : before_of) {
        if (before < 0)
            continue;
        // Earlier indexes 0, 2, 1 fail here, as 1 comes after 2.
        if (before < last)
            return false;
        last = before;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (before_of[i] < 0)
            AddArea(found, now[i].place);
        else
            AddChange(now[i], this->looks[static_cast<std::size_t>(before_of[i])], found);
    }
    // Looks without a successor are gone, and what they covered must be drawn again.
    for (std::size_t j = 0; j < count_before; ++j)
        if (!kept[j])
            AddArea(found, this->looks[j].place);
    const bool small = SettleDamage(whole, found);
    if (wide != nullptr)
        *wide = !small;
    return small;
}
