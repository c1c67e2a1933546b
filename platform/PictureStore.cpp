/*
 * Keeps pictures under integer ids and draws them onto one another. A record ties a surface to its
 * place, depth, visibility, source rectangle and colour key, and callers reach it by id through a
 * small slot cache in front of the map. Drawing calls fetch their destination with Target, which
 * marks it written and collects the back buffer's damage until TakeBackBufferDamage hands it over.
 * The rules given at construction choose what the device offers and may supply surfaces through an
 * attach hook. Surfaces of deleted file pictures can wait in a bounded store, from which
 * LoadPicture takes them back.
 */
#include "platform/PictureStore.h"

#include "host/Picture.h"
#include "platform/FormBudget.h"

#include <algorithm>

namespace {

// Depth rule shared by every kind: hiding moves a depth below the base
// behind every shown picture, showing moves it back; the base stays.
int32_t DepthOnVisibility(int32_t depth, bool visible)
{
    // If 5 lies below the base, hiding turns it into base + 5 and showing turns that back into 5.
    // A second hiding adds nothing, as base + 5 is no longer below the base.
    if (!visible && depth < kPictureBaseDepth)
        return depth + kPictureBaseDepth;
    if (visible && depth > kPictureBaseDepth)
        return depth - kPictureBaseDepth;
    return depth;
}

// While whole is set, draws take the full picture and ignore the source rectangle. A set mark is
// cleared here without a look at the rectangle, and a clear one is set when the rectangle reaches
// outside the picture, so the outcome depends on how often and in what order this is called.
void UpdateUsableMark(PictureRecord& p)
{
    if (!p.whole) {
        // The source rectangle is in the same coordinates as left and top, not relative to the
        // picture. The sums are made in 64 bits because two large 32-bit values could overflow.
        const bool outside =
            p.source_left < p.left || p.source_top < p.top ||
            static_cast<int64_t>(p.source_left) + p.source_width > static_cast<int64_t>(p.left) + p.width ||
            static_cast<int64_t>(p.source_top) + p.source_height > static_cast<int64_t>(p.top) + p.height;
        if (outside)
            p.whole = true;
    } else {
        p.whole = false;
    }
}

// What the store keeps of deleted pictures: pictures below the canvases'
// large size, up to a bound in pixels (16 MB).
constexpr int32_t kKeptSide = 200;
constexpr size_t kKeptPixels = 4u << 20;

} // namespace

PictureStore::PictureStore(const Rules& x_rules) : rules(x_rules) {}

// Finds a record by id, first in the slot the id maps to, then in the map, whose answer replaces
// the slot. Ids that are equal modulo kRecentSlots share a slot and push each other out, which
// costs a map search and nothing else. Id 0 stands for no picture.
PictureRecord* PictureStore::Cached(int32_t id) const
{
    if (id == 0)
        return nullptr;
    Recent& slot = this->recent[static_cast<std::size_t>(id) % kRecentSlots];
    if (slot.id != id || slot.record == nullptr) {
        auto it = this->pictures.find(id);
        if (it == this->pictures.end())
            return nullptr;
        // The slot holds the record's address inside the map, so whoever erases a record must
        // clear its slot too.
        slot = Recent{id, const_cast<PictureRecord*>(&it->second)};
    }
    // A record without a surface counts as missing, so callers may use the surface of what they
    // get without a test. Back-buffer pictures are in that state while SetBackBuffer has been
    // given null.
    return slot.record->surface != nullptr ? slot.record : nullptr;
}

void PictureStore::Forget(int32_t id)
{
    Recent& slot = this->recent[static_cast<std::size_t>(id) % kRecentSlots];
    // The slot may belong to another id by now, and that one stays.
    if (slot.id == id)
        slot = Recent{};
}

PictureRecord* PictureStore::Lookup(int32_t id)
{
    return Cached(id);
}

// The lookup for a picture about to be written. The marks are made before the drawing, so a draw
// that then fails still counts as a write. Code that changes pixels by way of Lookup would leave
// the version and the damage behind.
PictureRecord* PictureStore::Target(int32_t id)
{
    PictureRecord* record = Lookup(id);
    if (record == nullptr)
        return nullptr;
    ++record->version;
    // Keeps the surface out of the store for reuse, since it may no longer match its file.
    record->written = true;
    if (record->back_buffer) {
        this->back_buffer_written = true;
        // Without a write limit the write could be anywhere, so the whole back buffer counts as
        // damaged.
        if (!record->surface->IsLimited()) {
            this->damage_whole = true;
        } else if (!this->limit_noted) {
            // The limit's rectangles go in once, however many writes follow: ten draws under one
            // limit add them a single time.
            const std::vector<host::Rect>& limit = record->surface->WriteLimit();
            this->damage.insert(this->damage.end(), limit.begin(), limit.end());
            this->limit_noted = true;
        }
    }
    return record;
}

void PictureStore::NoteWrite(int32_t id)
{
    Target(id);
}

bool PictureStore::LimitPictureWrites(int32_t id, std::vector<host::Rect> rects)
{
    PictureRecord* record = Lookup(id);
    if (record == nullptr)
        return false;
    record->surface->LimitWrites(std::move(rects));
    // The new limit has not been added to the damage yet. The next write does that.
    if (record->back_buffer)
        this->limit_noted = false;
    return true;
}

// Hands over the damage since the last call and starts afresh. The result says whether a write was
// marked, and the old contents of rects are dropped.
bool PictureStore::TakeBackBufferDamage(std::vector<host::Rect>& rects)
{
    rects.clear();
    const bool written = this->back_buffer_written;
    // Whole damage outweighs the collected rectangles and is given as one rectangle of the back
    // buffer's size.
    if (written && this->damage_whole && this->back_buffer != nullptr)
        rects.push_back(host::Rect{0, 0, this->back_buffer->Width(), this->back_buffer->Height()});
    else if (written)
        rects.swap(this->damage);
    this->damage.clear();
    // limit_noted falls too, so a limit still in force is added again by the next write.
    this->back_buffer_written = this->damage_whole = this->limit_noted = false;
    return written;
}

const PictureRecord* PictureStore::Find(int32_t id) const
{
    return Cached(id);
}

// Gives the record its id and counts its pixels. The back buffer is left out of the count because
// the store does not own it, and DeletePicture leaves it out in the same way. The size must be
// final by now, since DeletePicture subtracts what was added here.
int32_t PictureStore::Enter(PictureRecord record)
{
    const int32_t id = this->next_id++;
    if (!record.back_buffer)
        this->held_pixels += int64_t{record.width} * record.height;
    this->pictures.emplace(id, std::move(record));
    return id;
}

bool PictureStore::Attach(PictureRecord& record, PictureOrigin origin)
{
    // The hook is told the id that Enter will give out next, so no other picture may be entered
    // between Attach and Enter.
    record.attachment = this->rules.attach(record, origin, this->next_id);
    if (record.surface == nullptr)
        return false;
    // The surface decides the size, whatever was asked for.
    record.width = record.surface->Width();
    record.height = record.surface->Height();
    Placed(record);
    return true;
}

// Passes the record to its attachment, if it has one. The calls that change place, depth,
// visibility or the back buffer's surface end with this, and a new one of that sort must too.
void PictureStore::Placed(const PictureRecord& record)
{
    if (record.attachment)
        record.attachment->Placed(record);
}

int32_t PictureStore::CreatePicture(int32_t width, int32_t height)
{
    PictureRecord record;
    record.width = width;
    record.height = height;
    record.depth = this->rules.created_depth;
    record.visible = this->rules.visible_when_made;
    if (this->rules.attach != nullptr) {
        // The size is tested before the hook runs. On failure no id is used up.
        if (width < 1 || height < 1 || !Attach(record, PictureOrigin::Created))
            return 0;
        return Enter(std::move(record));
    }
    auto surface = host::Surface::Create(width, height);
    if (!surface)
        return 0;
    record.surface = surface.get();
    // surface is the plain pointer that drawing uses and own is the owner. Moving the owner does
    // not move the surface, so the pointer stays good.
    record.own = std::move(surface);
    return Enter(std::move(record));
}

// Asks the active form budget whether this file may be loaded. Without one, or when it belongs to
// another store, the answer is yes.
bool PictureStore::FitsBudget(const std::string& path)
{
    FormBudget* budget = FormBudget::Active();
    if (budget == nullptr || budget->GetStore() != this)
        return true;
    if (budget->IsSpent())
        return false;
    auto known = this->kept.find(path);
    // A kept surface already knows its size, so the file is opened only for a path that is not
    // kept.
    const host::PictureHeader header =
        known != this->kept.end()
            ? host::PictureHeader{host::PictureFormat::Unknown, known->second->Width(), known->second->Height()}
            : host::SniffPictureFile(path);
    return budget->ChargePicture(path, header.width, header.height, FormBudget::Load::Now);
}

int32_t PictureStore::LoadPicture(std::string path)
{
    // The budget is asked before the path is moved into the record below.
    if (this->rules.decode == nullptr || !FitsBudget(path))
        return 0;
    PictureRecord record;
    record.path = std::move(path);
    record.depth = this->rules.loaded_depth;
    record.visible = this->rules.visible_when_made;
    if (this->rules.attach != nullptr) {
        if (!Attach(record, PictureOrigin::Loaded))
            return 0;
        return Enter(std::move(record));
    }
    std::unique_ptr<host::Surface> surface;
    auto known = this->kept.find(record.path);
    if (known != this->kept.end()) {
        // The kept surface is taken out, not shared. A second load of the same path while this
        // picture lives decodes the file again.
        surface = std::move(known->second);
        // Read the size before the entry goes. It equals what Keep added, as a loaded record takes
        // its size from its surface.
        this->kept_pixels -= static_cast<size_t>(surface->Width()) * surface->Height();
        this->kept.erase(known);
    } else {
        surface = this->rules.decode(record.path);
    }
    if (!surface)
        return 0;
    record.width = surface->Width();
    record.height = surface->Height();
    record.surface = surface.get();
    record.own = std::move(surface);
    return Enter(std::move(record));
}

int32_t PictureStore::AttachBackBuffer(int32_t kind)
{
    if (kind != 1 || this->back_buffer == nullptr)
        return 0;
    // The pictures of the old back buffer go before the new one is entered. With other kinds,
    // several can exist side by side.
    if (this->rules.kind == 3) {
        // The renderer-based device keeps one back-buffer picture only.
        for (auto it = this->pictures.begin(); it != this->pictures.end();) {
            if (it->second.back_buffer) {
                // The slot is cleared first, while the id can still be read from the entry. The
                // erase then gives the next position, as the old one is no longer valid.
                Forget(it->first);
                it = this->pictures.erase(it);
            } else
                ++it;
        }
    }
    PictureRecord record;
    // own stays empty, so erasing this record does not free the back buffer.
    record.surface = this->back_buffer;
    record.back_buffer = true;
    record.width = this->back_buffer->Width();
    record.height = this->back_buffer->Height();
    record.depth = 0;
    record.visible = this->rules.visible_when_made;
    if (this->rules.attach != nullptr && !Attach(record, PictureOrigin::BackBuffer))
        return 0;
    return Enter(std::move(record));
}

bool PictureStore::DeletePicture(int32_t id, bool destroy)
{
    if (id == 0)
        return false;
    auto it = this->pictures.find(id);
    if (it == this->pictures.end())
        return true; // removed already: the map holds no such id
    // Nothing outside the store can hold a picture's surface, so a picture
    // removed without destroy would only leak: it is freed either way.
    (void)destroy;
    if (!it->second.back_buffer)
        this->held_pixels -= int64_t{it->second.width} * it->second.height;
    // Keep may move the surface out of the record, so it has to run before the erase. What it
    // leaves behind is freed with the record.
    Keep(it->second);
    Forget(id);
    this->pictures.erase(it);
    return true;
}

// Saves the surface of a deleted picture for the next load of its path. It must still show what
// the file gave: not written, not the back buffer, and without an attachment or a write limit that
// the next user would inherit. The colour key does not matter, since it is in the record and not
// in the surface.
void PictureStore::Keep(PictureRecord& record)
{
    if (record.path.empty() || record.written || record.back_buffer || !record.own || record.attachment ||
        record.own->IsLimited())
        return;
    // A picture of 199 by 199 has 39601 pixels, so 105 of them fit the bound of 4194304. One of
    // 200 by 10 is refused for its width. One surface is kept for a path.
    const size_t pixels = static_cast<size_t>(record.width) * record.height;
    if (record.width >= kKeptSide || record.height >= kKeptSide || this->kept_pixels + pixels > kKeptPixels ||
        this->kept.count(record.path) != 0)
        return;
    this->kept_pixels += pixels;
    this->kept.emplace(record.path, std::move(record.own));
    record.surface = nullptr;
}

// A move changes no pixels, so Lookup serves here and the version stays.
bool PictureStore::SetPictureLeft(int32_t id, int32_t value)
{
    PictureRecord* p = Lookup(id);
    if (p == nullptr)
        return false;
    p->left = value;
    Placed(*p);
    return true;
}

bool PictureStore::SetPictureTop(int32_t id, int32_t value)
{
    PictureRecord* p = Lookup(id);
    if (p == nullptr)
        return false;
    p->top = value;
    Placed(*p);
    return true;
}

bool PictureStore::SetPictureZOrder(int32_t id, int32_t depth)
{
    PictureRecord* p = Lookup(id);
    if (p == nullptr)
        return false;
    // Stored as given, even for a hidden picture. A value above the base is brought down by the
    // next showing.
    p->depth = depth;
    Placed(*p);
    return true;
}

int32_t PictureStore::GetPictureZOrder(int32_t id) const
{
    const PictureRecord* p = Find(id);
    return p == nullptr ? -1 : p->depth;
}

bool PictureStore::SetPictureVisible(int32_t id, bool visible)
{
    PictureRecord* p = Lookup(id);
    if (p == nullptr)
        return false;
    p->visible = visible;
    // Visibility is also coded in the depth, so both change together and the attachment is told
    // once, afterwards.
    p->depth = DepthOnVisibility(p->depth, visible);
    Placed(*p);
    return true;
}

bool PictureStore::IsPictureVisible(int32_t id) const
{
    const PictureRecord* p = Find(id);
    return p != nullptr && p->visible;
}

// Sets the source rectangle from two corners, the second one exclusive: 10,10,30,30 is 20 by 20. A
// negative or reversed pair gives an empty side, not a clipped one: x1 = -5 and x2 = 20 give left
// 0 and width 0.
bool PictureStore::SetPictureSourceRect(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    PictureRecord* p = Lookup(id);
    if (p == nullptr)
        return false;
    const bool no_width = x1 < 0 || x2 < 0 || x2 < x1;
    const bool no_height = y1 < 0 || y2 < 0 || y2 < y1;
    // One value at a time, each followed by the usable-mark step.
    p->source_left = x1 < 0 ? 0 : x1;
    // Example: a picture of 100 by 50 at 0,0, marked whole, with an empty source rectangle, gets
    // 10,10,30,30. This first step clears the mark. The next three find the rectangle inside, at
    // most 30 of 100 across and 30 of 50 down, and leave it clear, so draws then use the
    // rectangle.
    UpdateUsableMark(*p);
    p->source_top = y1 < 0 ? 0 : y1;
    UpdateUsableMark(*p);
    p->source_width = no_width ? 0 : x2 - x1;
    UpdateUsableMark(*p);
    p->source_height = no_height ? 0 : y2 - y1;
    UpdateUsableMark(*p);
    return true;
}

bool PictureStore::SetPictureColorKey(int32_t id, COLORREF color)
{
    PictureRecord* p = Lookup(id);
    if (p == nullptr)
        return false;
    // Under this rule the first key stays, and a later call succeeds without changing it.
    if (p->keyed && this->rules.key_set_once)
        return true;
    p->keyed = true;
    // The top byte of a COLORREF holds no colour, so it is dropped before the key is used for
    // comparing.
    p->key = color & 0xFFFFFFu;
    // Those who draw the picture now draw it otherwise.
    ++p->version;
    return true;
}

bool PictureStore::PictureHasColorKey(int32_t id) const
{
    const PictureRecord* p = Find(id);
    return p != nullptr && p->keyed;
}

// True when a draw of this picture covers its full area: no key leaves holes, no source rectangle
// narrows it, and the surface is at least as large as the recorded size.
bool PictureStore::TilesOpaquely(int32_t id) const
{
    const PictureRecord* p = Find(id);
    return p != nullptr && !p->keyed && p->whole && p->width > 0 && p->height > 0 && p->surface != nullptr &&
           p->surface->Width() >= p->width && p->surface->Height() >= p->height;
}

// 0 stands for a missing picture, a device that does not read pixels and a failed read, but it is
// also black, so the result cannot tell these apart.
COLORREF PictureStore::GetPicturePixel(int32_t id, int32_t x, int32_t y) const
{
    const PictureRecord* p = Find(id);
    if (p == nullptr || !this->rules.reads_pixels)
        return 0;
    COLORREF c = 0;
    if (!p->surface->ReadPixel(x, y, &c))
        return 0;
    return c;
}

// The one step from records to a blit: the key is passed when the source is keyed, and null
// otherwise. It marks nothing, so a destination held by the store must come from Target.
bool PictureStore::Copy(PictureRecord& target, const PictureRecord& source, int32_t sx, int32_t sy, int32_t w,
                        int32_t h, int32_t x, int32_t y)
{
    const COLORREF key = source.key;
    return target.surface->Blit(*source.surface, sx, sy, w, h, x, y, source.keyed ? &key : nullptr);
}

bool PictureStore::DrawPicture(int32_t target, int32_t source, int32_t x, int32_t y)
{
    // Both ids may share a cache slot. The second lookup then replaces the slot, but the first
    // pointer stays good because it points at the record itself.
    PictureRecord* t = Target(target);
    PictureRecord* s = Lookup(source);
    if (t == nullptr || s == nullptr)
        return false;
    if (s->whole)
        return Copy(*t, *s, 0, 0, s->width, s->height, x, y);
    // The rectangle is turned into picture coordinates: with the picture at left 100 and
    // source_left 120, a width of 30 copies columns 20 to 49.
    return Copy(*t, *s, s->source_left - s->left, s->source_top - s->top, s->source_width, s->source_height, x, y);
}

bool PictureStore::DrawPictureKeyed(int32_t target, int32_t source, int32_t x, int32_t y, COLORREF key)
{
    PictureRecord* t = Target(target);
    PictureRecord* s = Lookup(source);
    if (t == nullptr || s == nullptr)
        return false;
    // A temporary record borrows the surface under the given key. The source's own key and version
    // stay as they are, even where a key can be set once only.
    PictureRecord keyed_source;
    keyed_source.surface = s->surface;
    keyed_source.keyed = true;
    keyed_source.key = key & 0xFFFFFFu;
    if (s->whole)
        return Copy(*t, keyed_source, 0, 0, s->width, s->height, x, y);
    return Copy(*t, keyed_source, s->source_left - s->left, s->source_top - s->top, s->source_width, s->source_height,
                x, y);
}

// Draws a part given in picture coordinates, with right and bottom exclusive. The source rectangle
// and the whole mark play no part here.
bool PictureStore::DrawPictureRect(int32_t target, int32_t source, int32_t x, int32_t y, int32_t left, int32_t top,
                                   int32_t right, int32_t bottom)
{
    PictureRecord* t = Target(target);
    PictureRecord* s = Lookup(source);
    if (t == nullptr || s == nullptr)
        return false;
    // With this rule an empty part is a success without a blit. The target has been marked written
    // all the same.
    if (this->rules.empty_rect_succeeds && (right < 1 || bottom < 1))
        return true;
    return Copy(*t, *s, left, top, right - left, bottom - top, x, y);
}

bool PictureStore::CopyPicture(int32_t target, int32_t source, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    PictureRecord* t = Target(target);
    PictureRecord* s = Lookup(source);
    if (t == nullptr || s == nullptr)
        return false;
    // The part lands in the target's top left corner.
    return Copy(*t, *s, left, top, right - left, bottom - top, 0, 0);
}

bool PictureStore::FillPicture(int32_t id, COLORREF color)
{
    PictureRecord* p = Target(id);
    // A missing picture counts as success here, unlike in the draw calls. False means that the
    // device offers no fill.
    if (p == nullptr)
        return true;
    if (!this->rules.offers_fill)
        return false;
    p->surface->Fill(color);
    return true;
}

bool PictureStore::DrawPictureLine(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2, COLORREF color)
{
    PictureRecord* p = Target(id);
    if (p == nullptr || !this->rules.offers_lines)
        return false;
    // Both ends must lie in the picture. A line that leaves it is refused whole, not clipped.
    auto inside = [p](int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < p->width && y < p->height; };
    if (!inside(x1, y1) || !inside(x2, y2))
        return false;
    if (x1 == x2) {
        // Both ends are drawn and may come in either order: from 5,3 to 5,9 is seven pixels.
        for (int32_t y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
            p->surface->WritePixel(x1, y, color);
    }
    if (y1 == y2) {
        for (int32_t x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
            p->surface->WritePixel(x, y1, color);
    }
    return true;
}

int32_t PictureStore::GetPictureWidth(int32_t id) const
{
    const PictureRecord* p = Find(id);
    return p == nullptr ? 0 : p->width;
}

int32_t PictureStore::GetPictureHeight(int32_t id) const
{
    const PictureRecord* p = Find(id);
    // A missing picture has height -1 but width 0, so a test for it must suit the call.
    return p == nullptr ? -1 : p->height;
}

// Points the back-buffer pictures at a new surface under their old ids. With null they keep their
// last size and count as missing until a surface comes again.
void PictureStore::SetBackBuffer(host::Surface* surface)
{
    this->back_buffer = surface;
    for (auto& [id, record] : this->pictures) {
        if (record.back_buffer) {
            record.surface = surface;
            if (surface != nullptr) {
                record.width = surface->Width();
                record.height = surface->Height();
            }
            Placed(record);
        }
    }
}

void PictureStore::Clear()
{
    // The slots hold addresses into the map and must go with it. next_id runs on, so an id from
    // before does not find a later picture.
    this->recent.assign(kRecentSlots, Recent{});
    this->pictures.clear();
    this->kept.clear();
    this->kept_pixels = 0;
    this->held_pixels = 0;
}

// Tiled painting. W, H: the target's size; w, h: the source's.
bool PictureStore::PaintPictureTextures(int32_t target, int32_t source, int32_t offset, int32_t mode)
{
    PictureRecord* t = Target(target);
    PictureRecord* s = Lookup(source);
    if (t == nullptr || s == nullptr || t == s)
        return false;
    if (mode >= 1 && mode <= 4)
        return PaintEdge(*t, *s, mode);
    if (mode >= 5 && mode <= 8)
        return PaintCorner(*t, *s, mode);
    if (offset != 0)
        return PaintScrolled(*t, *s, offset);
    return PaintFill(*t, *s, mode);
}

// Builds the edge as one strip and then lays it on the target: mode 1 is the top, 2 the bottom, 3
// the left and 4 the right. On a target 200 wide the top strip is 168 wide and starts at 16, which
// leaves 16 pixels at both ends. With a source 64 wide the tiles start at 0, 64 and 128, and the
// last is cut to 40.
bool PictureStore::PaintEdge(PictureRecord& t, const PictureRecord& s, int32_t mode)
{
    const int32_t W = t.width, H = t.height, w = s.width, h = s.height;
    const bool horizontal = mode == 1 || mode == 2;
    // A strip that cannot be made (a target of 32 pixels or less across) is
    // skipped: painting never stops for it.
    auto strip_surface = horizontal ? host::Surface::Create(W - 32, h) : host::Surface::Create(w, H - 32);
    if (!strip_surface)
        return true;
    PictureRecord strip;
    strip.surface = strip_surface.get();
    strip.width = strip_surface->Width();
    strip.height = strip_surface->Height();
    strip.keyed = true;
    // Black in the strip is left out by the last copy, so the target shows through there, even
    // when the source has another key or none.
    strip.key = 0;
    if (horizontal) {
        for (int32_t x = 0; x < W - 32; x += w) {
            // A failed tile ends the tiling, and the strip is laid down as far as it got.
            if (!Copy(strip, s, 0, 0, std::min(W - 32 - x, w), std::min(H, h), x, 0))
                break;
        }
    } else {
        for (int32_t y = 0; y < H - 32; y += h) {
            if (!Copy(strip, s, 0, 0, std::min(W, w), std::min(H - 32 - y, h), 0, y))
                break;
        }
    }
    int32_t x = 0, y = 0;
    switch (mode) {
    case 1:
        x = 16;
        y = 0;
        break;
    case 2:
        x = 16;
        y = H - h;
        break;
    case 3:
        x = 0;
        y = 16;
        break;
    default:
        x = W - w;
        y = 16;
        break;
    }
    Copy(t, strip, 0, 0, strip.width, strip.height, x, y);
    return true;
}

// Places the source once, in the corner the mode names: 5 top left, 6 top right, 7 bottom left, 8
// bottom right. It goes through a copy keyed on black, as the edges do. A 16 by 16 source in mode
// 8 on a target of 200 by 100 lands at 184,84.
bool PictureStore::PaintCorner(PictureRecord& t, const PictureRecord& s, int32_t mode)
{
    const int32_t W = t.width, H = t.height, w = s.width, h = s.height;
    auto corner_surface = host::Surface::Create(w, h);
    if (!corner_surface)
        return true;
    PictureRecord corner;
    corner.surface = corner_surface.get();
    corner.width = w;
    corner.height = h;
    corner.keyed = true;
    corner.key = 0;
    Copy(corner, s, 0, 0, std::min(W, w), std::min(H, h), 0, 0);
    int32_t x = 0, y = 0;
    switch (mode) {
    case 5:
        x = 0;
        y = 0;
        break;
    case 6:
        x = W - w;
        y = 0;
        break;
    case 7:
        x = 0;
        y = H - h;
        break;
    default:
        x = W - w;
        y = H - h;
        break;
    }
    Copy(t, corner, 0, 0, w, h, x, y);
    return true;
}

// Tiles the target inside a margin, column by column. Mode 9 leaves 8 pixels on every side, mode
// 10 leaves 9 at the sides and 6 above and below, and other modes leave none. On a target 100
// wide, mode 9 with a source 32 wide puts columns at 8, 40 and 72, the last cut to 20.
bool PictureStore::PaintFill(PictureRecord& t, const PictureRecord& s, int32_t mode)
{
    const int32_t W = t.width, H = t.height, w = s.width, h = s.height;
    int32_t mx = 0, my = 0;
    if (mode == 9) {
        mx = 8;
        my = 8;
    } else if (mode == 10) {
        mx = 9;
        my = 6;
    }
    for (int32_t x = mx; x < W - mx; x += w) {
        for (int32_t y = my; y < H - my; y += h) {
            // A failure ends this column only. The next one is still tried, and the result stays
            // true.
            if (!Copy(t, s, 0, 0, std::min(W - mx - x, w), std::min(H - my - y, h), x, y))
                break;
        }
    }
    return true;
}

bool PictureStore::PaintScrolled(PictureRecord& t, const PictureRecord& s, int32_t offset)
{
    const int32_t W = t.width, H = t.height, w = s.width, h = s.height;
    // An offset outside the source's height paints nothing and counts as success.
    if (offset < 0 || offset >= h)
        return true;
    // The source is shared by every user of its file: the rotated copy is
    // made aside and the source itself is never changed.
    auto rotated = host::Surface::Create(w, h);
    if (!rotated)
        return false;
    // Rotates the rows downwards: with height 64 and offset 16, rows 0 to 47 go to 16 to 63, and
    // rows 48 to 63 go to the top. Both halves must succeed before the target is painted. The
    // source's key is not passed on.
    if (!rotated->Blit(*s.surface, 0, 0, w, h - offset, 0, offset) ||
        !rotated->Blit(*s.surface, 0, h - offset, w, offset, 0, 0))
        return false;
    bool result = true;
    for (int32_t x = 0; x < W; x += w) {
        // Painting goes on after a failed tile, so the result is that of the last one.
        for (int32_t y = 0; y < H; y += h)
            result = t.surface->Blit(*rotated, 0, 0, std::min(W - x, w), std::min(H - y, h), x, y);
    }
    return result;
}
