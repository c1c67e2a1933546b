#include "controls/base/Composition.h"

#include "controls/base/XControlNode.h"
#include "controls/base/XWinControl.h"
#include "platform/XCanvas.h"

#include <algorithm>
#include <functional>

namespace {

// Writes that reach nothing: a limit without area.
const std::vector<host::Rect> kNowhere{host::Rect{}};

bool SamePlace(const host::Rect& a, const host::Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

} // namespace

std::vector<Composition::Look> Composition::LooksOf(XWinControl* owner, const std::vector<Part>& parts)
{
    std::vector<Look> found;
    XCanvas* canvas = owner->GetCanvas();
    const host::Rect whole{0, 0, canvas->GetWidth(), canvas->GetHeight()};
    // Only a canvas that shows within the owner's needs its version: one
    // wholly outside it changes nothing there, whatever its pixels.
    auto add = [&](const XControl* control, int slot, const XCanvas* picture, int x, int y) {
        const host::Rect drawn{x, y, picture->GetWidth(), picture->GetHeight()};
        const bool within =
            drawn.w > 0 && drawn.h > 0 && x >= 0 && y >= 0 && x + drawn.w <= whole.w && y + drawn.h <= whole.h;
        const host::Rect place = within ? drawn : host::Intersect(drawn, whole);
        const std::uint64_t version = place.w > 0 && place.h > 0 ? picture->GetVersion() : 0;
        found.push_back(Look{control, slot, picture->GetPictureId(), version, x, y, place});
    };
    // As the owner draws them: the parts, then the children DrawChildren draws.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].canvas != nullptr)
            add(owner, static_cast<int>(i) + 1, parts[i].canvas, parts[i].x, parts[i].y);
    }
    const XControlNode* node = XControl::ChildrenNode(owner);
    if (node == nullptr)
        return found;
    found.reserve(parts.size() + static_cast<std::size_t>(node->ChildCount()));
    node->ReadChildControls([&](XControl* child) {
        XCanvas* picture = child->GetCanvas();
        if (!child->IsVisible() || picture == nullptr || !picture->IsDirty())
            return;
        add(child, 0, picture, child->GetLeft() - child->GetScrollOffsetX(),
            child->GetTop() - child->GetScrollOffsetY());
    });
    return found;
}

Composition::Background Composition::BackgroundOf(XWinControl* owner)
{
    Background now;
    now.textures[0] = owner->GetTexture();
    now.textures[1] = owner->GetTextureUpLeft();
    now.textures[2] = owner->GetTextureUp();
    now.textures[3] = owner->GetTextureUpRight();
    now.textures[4] = owner->GetTextureLeft();
    now.textures[5] = owner->GetTextureRight();
    now.textures[6] = owner->GetTextureDownLeft();
    now.textures[7] = owner->GetTextureDown();
    now.textures[8] = owner->GetTextureDownRight();
    now.colour = owner->StateColour();
    now.width = owner->GetCanvas()->GetWidth();
    now.height = owner->GetCanvas()->GetHeight();
    now.transparent = owner->IsTransparent();
    now.transparent_colour = owner->GetTransparentColor();
    const int bevels[10] = {owner->GetBevelInner(),   owner->GetBevelOuter(),     owner->GetBevelWidth(),
                            owner->GetBorderWidth(),  owner->GetOuterUpColor(),   owner->GetOuterDownColor(),
                            owner->GetInnerUpColor(), owner->GetInnerDownColor(), owner->GetFrameGapLeft(),
                            owner->GetFrameGapRight()};
    std::copy(std::begin(bevels), std::end(bevels), now.bevels);
    now.settled = owner->IsBackgroundSettled();
    return now;
}

bool Composition::Begin(XWinControl* owner, const std::vector<Part>& parts, bool settled)
{
    this->limited = false;
    this->damage.clear();
    XCanvas* canvas = owner->GetCanvas();
    if (canvas == nullptr) {
        this->pending.clear();
        this->whole_next = true;
        return true;
    }
    this->from_version = canvas->GetVersion();
    this->pending = LooksOf(owner, parts);
    this->pending_background = BackgroundOf(owner);
    this->pending_background.settled = this->pending_background.settled && settled;
    const host::Rect whole{0, 0, canvas->GetWidth(), canvas->GetHeight()};
    const bool composes_whole = this->whole_next || this->round != whole_round || !this->pending_background.settled ||
                                !(this->pending_background == this->background) ||
                                this->from_version != this->to_version || owner->GetEventHandler(ev_paint) != nullptr ||
                                !FindDamage(this->pending, whole, this->damage);
    this->whole_next = false;
    this->round = whole_round;
    if (composes_whole) {
        this->damage.assign(1, whole);
        return true;
    }
    this->limited = true;
    canvas->LimitWrites(this->damage.empty() ? kNowhere : this->damage);
    return !this->damage.empty();
}

void Composition::End(XWinControl* owner)
{
    XCanvas* canvas = owner->GetCanvas();
    if (this->limited && canvas != nullptr)
        canvas->LimitWrites({});
    this->limited = false;
    this->looks = std::move(this->pending);
    this->pending.clear();
    this->background = this->pending_background;
    this->to_version = canvas != nullptr ? canvas->GetVersion() : 0;
    if (canvas == nullptr)
        this->whole_next = true;
}

const std::vector<host::Rect>* Composition::ChangedBetween(std::uint64_t from, std::uint64_t to) const
{
    if (this->limited || from != this->from_version || to != this->to_version)
        return nullptr;
    return &this->damage;
}

bool Composition::FindDamage(const std::vector<Look>& now, const host::Rect& whole,
                             std::vector<host::Rect>& found) const
{
    auto add = [&](const host::Rect& r) {
        if (r.w > 0 && r.h > 0)
            found.push_back(r);
    };
    // Where a canvas drawn both times changed between them.
    auto compare = [&](const Look& look, const Look& before) {
        const bool stays = before.picture == look.picture && SamePlace(before.place, look.place) &&
                           before.origin_x == look.origin_x && before.origin_y == look.origin_y;
        if (stays && before.version == look.version)
            return;
        // A container child that composed only parts of itself since
        // then changed only there.
        const std::vector<host::Rect>* inside = nullptr;
        if (stays && look.slot == 0) {
            if (const auto* composer = dynamic_cast<const XWinControl*>(look.control))
                inside = composer->ChangedBetween(before.version, look.version);
        }
        if (inside == nullptr) {
            add(before.place);
            add(look.place);
            return;
        }
        for (const host::Rect& r : *inside)
            add(host::Intersect(host::Rect{r.x + look.origin_x, r.y + look.origin_y, r.w, r.h}, look.place));
    };
    auto same_control = [](const Look& a, const Look& b) { return a.control == b.control && a.slot == b.slot; };
    // The same canvases in the same order, as mostly: each one's look
    // before lies at its own index.
    if (now.size() == this->looks.size() && std::equal(now.begin(), now.end(), this->looks.begin(), same_control)) {
        for (std::size_t i = 0; i < now.size(); ++i)
            compare(now[i], this->looks[i]);
    } else {
        auto key_less = [](const Look* a, const Look* b) {
            return std::less<const XControl*>()(a->control, b->control) ||
                   (a->control == b->control && a->slot < b->slot);
        };
        std::vector<const Look*> sorted;
        sorted.reserve(this->looks.size());
        for (const Look& look : this->looks)
            sorted.push_back(&look);
        std::sort(sorted.begin(), sorted.end(), key_less);
        std::vector<int> before_of(now.size(), -1);
        std::vector<bool> kept(this->looks.size(), false);
        for (std::size_t i = 0; i < now.size(); ++i) {
            auto at = std::lower_bound(sorted.begin(), sorted.end(), &now[i], key_less);
            if (at != sorted.end() && same_control(**at, now[i])) {
                before_of[i] = static_cast<int>(*at - this->looks.data());
                kept[static_cast<std::size_t>(before_of[i])] = true;
            }
        }
        // Canvases drawn both times must keep their order, or what lies
        // over what may have changed anywhere.
        int last = -1;
        for (int before : before_of) {
            if (before < 0)
                continue;
            if (before < last)
                return false;
            last = before;
        }
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (before_of[i] < 0)
                add(now[i].place);
            else
                compare(now[i], this->looks[static_cast<std::size_t>(before_of[i])]);
        }
        for (std::size_t j = 0; j < this->looks.size(); ++j)
            if (!kept[j])
                add(this->looks[j].place);
    }
    host::MergeOverlapping(found);
    // Much of the owner at once is composed whole.
    long area = 0;
    for (const host::Rect& r : found)
        area += static_cast<long>(r.w) * r.h;
    return area * 2 < static_cast<long>(whole.w) * whole.h;
}
