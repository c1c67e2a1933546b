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

inline Composition::Look Composition::LookOf(const XControl* control, int slot, const XCanvas* picture, int x, int y,
                                             int width, int height)
{
    Look look{control, slot, picture->GetPictureId(), 0, x, y, {}};
    // Only a canvas that shows within the owner's needs its version: one
    // wholly outside it changes nothing there, whatever its pixels, and
    // where its empty place lies matters to no comparison.
    const host::Rect drawn{x, y, picture->GetWidth(), picture->GetHeight()};
    const host::Rect whole{0, 0, width, height};
    if (!Overlap(drawn, whole))
        return look;
    const bool within = x >= 0 && y >= 0 && x + drawn.w <= width && y + drawn.h <= height;
    look.place = within ? drawn : host::Intersect(drawn, whole);
    look.version = picture->GetVersion();
    return look;
}

bool Composition::ReadBackground(XWinControl* owner, bool settled, const Background& kept, int (&values)[16])
{
    const XCanvas* canvas = owner->GetCanvas();
    const int now[16] = {owner->StateColour(),         canvas->GetWidth(),
                         canvas->GetHeight(),          owner->IsTransparent() ? 1 : 0,
                         owner->GetTransparentColor(), owner->GetBevelInner(),
                         owner->GetBevelOuter(),       owner->GetBevelWidth(),
                         owner->GetBorderWidth(),      owner->GetOuterUpColor(),
                         owner->GetOuterDownColor(),   owner->GetInnerUpColor(),
                         owner->GetInnerDownColor(),   owner->GetFrameGapLeft(),
                         owner->GetFrameGapRight(),    owner->IsBackgroundSettled() && settled ? 1 : 0};
    static_assert(kSettled == 15);
    std::copy(std::begin(now), std::end(now), values);
    if (!std::equal(std::begin(now), std::end(now), kept.values))
        return false;
    for (int i = 0; i < 9; ++i)
        if (owner->TextureName(i) != kept.textures[i])
            return false;
    return true;
}

void Composition::CollectLooks(XWinControl* owner, const std::vector<Part>& parts)
{
    std::vector<Look>& found = this->pending;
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
        if (!child->IsVisible() || picture == nullptr || !picture->IsDirty())
            return;
        found.push_back(LookOf(child, 0, picture, child->GetLeft() - child->GetScrollOffsetX(),
                               child->GetTop() - child->GetScrollOffsetY(), width, height));
    });
}

bool Composition::FindDamageInOrder(const host::Rect& whole)
{
    // The same canvases in the same order, as mostly: each one's look
    // before lies at its own index.
    const std::size_t count = this->pending.size();
    bool in_order = count == this->looks.size();
    for (std::size_t i = 0; i < count && in_order; ++i) {
        const Look& look = this->pending[i];
        const Look& before = this->looks[i];
        if (std::memcmp(&look, &before, sizeof(Look)) == 0)
            continue;
        if (look.control != before.control || look.slot != before.slot)
            in_order = false;
        else
            AddChange(look, before, this->damage);
    }
    if (in_order)
        return SettleDamage(whole, this->damage);
    this->damage.clear();
    return FindDamage(this->pending, whole, this->damage);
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
    int values[16];
    this->background_changed = !ReadBackground(owner, settled, this->background, values);
    if (this->background_changed) {
        for (int i = 0; i < 9; ++i)
            this->pending_background.textures[i] = owner->TextureName(i);
        std::copy(std::begin(values), std::end(values), this->pending_background.values);
    }
    const bool changed_otherwise = this->whole_next || this->round != whole_round || values[kSettled] == 0 ||
                                   this->background_changed || this->from_version != this->to_version ||
                                   owner->GetEventHandler(ev_paint) != nullptr;
    CollectLooks(owner, parts);
    const bool composes_whole =
        changed_otherwise || !FindDamageInOrder({0, 0, canvas->GetWidth(), canvas->GetHeight()});
    this->whole_next = false;
    this->round = whole_round;
    if (composes_whole) {
        this->damage.assign(1, host::Rect{0, 0, canvas->GetWidth(), canvas->GetHeight()});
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
    // The buffers change places, so the next looks need no new one.
    std::swap(this->looks, this->pending);
    this->pending.clear();
    if (this->background_changed)
        std::swap(this->background, this->pending_background);
    this->background_changed = false;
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

bool Composition::FindDamagePlainly(XWinControl* owner, std::vector<host::Rect>& found) const
{
    found.clear();
    const XCanvas* canvas = owner->GetCanvas();
    return canvas != nullptr && FindDamage(this->pending, {0, 0, canvas->GetWidth(), canvas->GetHeight()}, found);
}

void Composition::AddChange(const Look& look, const Look& before, std::vector<host::Rect>& found)
{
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
    if (inside == nullptr) {
        AddArea(found, before.place);
        AddArea(found, look.place);
        return;
    }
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
    return area * 2 < static_cast<long>(whole.w) * whole.h;
}

bool Composition::FindDamage(const std::vector<Look>& now, const host::Rect& whole,
                             std::vector<host::Rect>& found) const
{
    auto same_control = [](const Look& a, const Look& b) { return a.control == b.control && a.slot == b.slot; };
    auto key_less = [](const Look* a, const Look* b) {
        return std::less<const XControl*>()(a->control, b->control) || (a->control == b->control && a->slot < b->slot);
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
    // Canvases drawn both times must keep their order, or what lies over
    // what may have changed anywhere.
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
            AddArea(found, now[i].place);
        else
            AddChange(now[i], this->looks[static_cast<std::size_t>(before_of[i])], found);
    }
    for (std::size_t j = 0; j < this->looks.size(); ++j)
        if (!kept[j])
            AddArea(found, this->looks[j].place);
    return SettleDamage(whole, found);
}
