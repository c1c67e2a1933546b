/*
 * Stands for one picture in the store of the configured graphic device, known by its id; drawing
 * and queries look up the store and pass the id on. Canvases loaded from the same path share one
 * picture through a counted table, which FreeSurface and LoadFromFile keep in step. Edge and
 * corner textures are canvases themselves, owned by a class-wide list and found by key. Creating
 * or loading a picture first lets go of the one held. ReleaseAll empties the list and the table at
 * once, whatever canvases are still alive.
 */
#include "platform/XCanvas.h"

#include "core/XPathResolver.h"
#include "platform/XGraphicDevice.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {

// The count goes up with each load of the path and down when a holder lets go. A cell may stand at
// 0: its picture is then cached without a user.
struct SharedPicture {
    int32_t id = 0;
    int32_t use_count = 0;
};

// Class-wide state, made by the first canvas constructed while none exists.
int32_t instance_count = 0;
// Null while no canvas exists, and after ReleaseAll until the instance count has been back at 0
// and a new canvas is made. LoadFromFile fails as long as it is null.
std::unique_ptr<std::map<std::string, SharedPicture>> shared_pictures;
std::unique_ptr<std::map<int32_t, XCanvas*>> texture_list; // owns the canvases
// Only goes up, so a key left over in a canvas cannot come to name a newer texture.
int32_t texture_counter = 0;
bool line_drawing = true;

// Asked for at each call, so that it follows the configured kind. Without a store, Draw, CopyFrom,
// Fill and SetColorKey still report success, while LimitWrites reports failure.
PictureStore* Pictures()
{
    return XGraphicDevice::PicturesOfKind(XGraphicDevice::GetConfiguredKind());
}

constexpr int32_t kLargeSide = 200;

} // namespace

XCanvas::XCanvas()
{
    if (instance_count == 0) {
        shared_pictures = std::make_unique<std::map<std::string, SharedPicture>>();
        // The destructor does not drop this list, so it may be left from an earlier round of
        // canvases.
        if (!texture_list)
            texture_list = std::make_unique<std::map<int32_t, XCanvas*>>();
    }
    ++instance_count;
}

XCanvas::~XCanvas()
{
    // Both releases come before the count goes down. Each texture is a canvas whose own destructor
    // lowers the count, and this canvas, still counted, keeps the sharing table alive until its
    // own share is returned.
    this->DeleteTextures();
    FreeSurface();
    --instance_count;
    // The table's cells go; the device pictures stay (the device deletes
    // them with itself).
    if (instance_count == 0)
        shared_pictures.reset();
}

// Texture canvases count too, as they run the same constructor.
int32_t XCanvas::GetInstanceCount()
{
    return instance_count;
}

int32_t XCanvas::GetSharedUseCount(const std::string& path)
{
    if (!shared_pictures)
        return 0;
    // The answer 0 covers both an unknown path and a picture that is cached without users.
    auto it = shared_pictures->find(path);
    return it == shared_pictures->end() ? 0 : it->second.use_count;
}

// The release rule. A shared picture leaves the device only when its last
// user lets go of it (large pictures, or any with release-on-unload); small
// ones stay cached on the device for the next load of their path.
bool XCanvas::FreeSurface()
{
    if (!shared_pictures)
        return false;
    PictureStore* store = Pictures();
    bool released = false;
    // Without a path the picture came from Create or AttachBackBuffer, or there is none. Nobody
    // shares it through the table, so no count is asked.
    if (this->source_path.empty()) {
        released = store != nullptr && store->DeletePicture(this->picture_id, true);
    } else if (this->holds_share) {
        this->holds_share = false;
        auto it = shared_pictures->find(this->source_path);
        // Both sides have to reach the limit: a picture of 200 by 200 leaves with its last user,
        // one of 800 by 100 stays cached unless release_on_unload is set.
        const bool evict = (this->width >= kLargeSide && this->height >= kLargeSide) || this->release_on_unload != 0;
        // The cell may be gone or hold another picture by now, since Unload erases it whatever its
        // count and a later load of the path fills it anew. That count is not this canvas's to
        // lower.
        if (it != shared_pictures->end() && it->second.id == this->picture_id) {
            --it->second.use_count;
            if (evict && it->second.use_count <= 0) {
                shared_pictures->erase(it);
                released = store != nullptr && store->DeletePicture(this->picture_id, true);
            } else {
                // The share is given back though the picture stays on the device, and this counts
                // as released.
                released = true;
            }
        } else if (evict) {
            released = store != nullptr && store->DeletePicture(this->picture_id, true);
        }
    }
    if (released)
        this->dirty = 1;
    // Nothing is held any longer: a second release (destructor after a
    // failed load) must not count the share twice.
    this->picture_id = 0;
    this->source_path.clear();
    return released;
}

bool XCanvas::Create(int32_t x_width, int32_t x_height, bool force)
{
    if (x_width < 1 || x_height < 1)
        return false;
    // A picture of the right size is kept with its contents unless force is set. The id is tested
    // as well because a failed creation leaves the old size standing with id 0.
    if (x_width == this->width && x_height == this->height && !force && this->picture_id != 0)
        return true;
    // Only kind 3 gets a picture made here; for the other kinds the call succeeds and changes
    // nothing.
    if (this->canvas_kind != 3)
        return true;
    PictureStore* store = Pictures();
    if (store == nullptr)
        return false;
    // Must run before width and height are overwritten, as the release rule judges the old picture
    // by them.
    FreeSurface();
    this->picture_id = store->CreatePicture(x_width, x_height);
    if (this->picture_id == 0)
        return false;
    this->width = x_width;
    this->height = x_height;
    SetVisible(false);
    this->dirty = 1;
    if (XGraphicDevice::GetConfiguredKind() == 3)
        Fill(0);
    return true;
}

bool XCanvas::LoadFromFile(std::string path)
{
    if (!shared_pictures)
        return false;
    // Letting go comes before the lookup, even for the same path. With two users the count goes
    // from 2 to 1 and back to 2 and the picture stays; a large picture with one user is deleted
    // and read again.
    FreeSurface();
    this->source_path = path;
    auto it = shared_pictures->find(path);
    if (it != shared_pictures->end()) {
        ++it->second.use_count;
        this->picture_id = it->second.id;
        this->holds_share = true;
    } else {
        PictureStore* store = Pictures();
        this->picture_id = store != nullptr ? store->LoadPicture(path) : 0;
        if (this->picture_id != 0) {
            (*shared_pictures)[path] = SharedPicture{this->picture_id, 1};
            this->holds_share = true;
        }
    }
    if (this->picture_id == 0) {
        // The old picture has been let go even though the load failed. Without a path, Unload then
        // has nothing to do.
        this->source_path.clear();
        return false;
    }
    PictureStore* store = Pictures();
    this->width = store->GetPictureWidth(this->picture_id);
    this->height = store->GetPictureHeight(this->picture_id);
    this->dirty = 1;
    return true;
}

bool XCanvas::AttachBackBuffer(int32_t kind)
{
    if (kind == this->canvas_kind)
        return true;
    // Has to come before the new kind is stored, because ReleaseSurface acts only while the kind
    // is still 1.
    ReleaseSurface();
    this->canvas_kind = kind;
    if (kind != 1)
        return true;
    PictureStore* store = Pictures();
    this->picture_id = store != nullptr ? store->AttachBackBuffer(1) : 0;
    if (this->picture_id == 0)
        return false;
    this->width = store->GetPictureWidth(this->picture_id);
    this->height = store->GetPictureHeight(this->picture_id);
    SetVisible(false);
    this->dirty = 1;
    return true;
}

bool XCanvas::ReleaseSurface()
{
    // Pictures that were created or loaded go through FreeSurface instead.
    if (this->canvas_kind != 1)
        return false;
    PictureStore* store = Pictures();
    const bool ok = store != nullptr && store->DeletePicture(this->picture_id, true);
    this->picture_id = 0;
    return ok;
}

// Deletes by id alone and leaves the sharing table as it is; ReleaseAll drops the table itself
// afterwards.
bool XCanvas::DeleteSurface(int32_t picture_id)
{
    PictureStore* store = Pictures();
    return store != nullptr && store->DeletePicture(picture_id, true);
}

void XCanvas::SetLeft(int32_t value)
{
    PictureStore* store = Pictures();
    // A refused move is remembered as -1, not as the position asked for.
    this->left = store != nullptr && store->SetPictureLeft(this->picture_id, value) ? value : -1;
}

void XCanvas::SetTop(int32_t value)
{
    PictureStore* store = Pictures();
    this->top = store != nullptr && store->SetPictureTop(this->picture_id, value) ? value : -1;
}

void XCanvas::SetVisible(bool visible)
{
    if (PictureStore* store = Pictures())
        store->SetPictureVisible(this->picture_id, visible);
}

bool XCanvas::IsVisible() const
{
    PictureStore* store = Pictures();
    return store != nullptr && store->IsPictureVisible(this->picture_id);
}

void XCanvas::SetZOrder(int32_t depth)
{
    if (PictureStore* store = Pictures())
        store->SetPictureZOrder(this->picture_id, depth);
}

int32_t XCanvas::GetZOrder() const
{
    PictureStore* store = Pictures();
    return store != nullptr ? store->GetPictureZOrder(this->picture_id) : -1;
}

bool XCanvas::SetSourceRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    PictureStore* store = Pictures();
    return store == nullptr || store->SetPictureSourceRect(this->picture_id, x1, y1, x2, y2);
}

// The key is set on the device picture, so it holds for the other canvases that share the path
// too.
bool XCanvas::SetColorKey(COLORREF color)
{
    PictureStore* store = Pictures();
    return store == nullptr || store->SetPictureColorKey(this->picture_id, color);
}

bool XCanvas::HasColorKey() const
{
    PictureStore* store = Pictures();
    return store != nullptr && store->PictureHasColorKey(this->picture_id);
}

bool XCanvas::TexturesCover(const XCanvas* fill) const
{
    PictureStore* store = Pictures();
    // An Up texture rules this out because PaintTextures then paints the fill in mode 9 instead of
    // the mode asked for.
    return fill != nullptr && store != nullptr && fill->picture_id != this->picture_id &&
           this->texture_names[Up].empty() && store->TilesOpaquely(fill->picture_id);
}

bool XCanvas::LimitWrites(std::vector<host::Rect> rects)
{
    PictureStore* store = Pictures();
    return store != nullptr && store->LimitPictureWrites(this->picture_id, std::move(rects));
}

const std::vector<host::Rect>* XCanvas::GetWriteLimit() const
{
    PictureStore* store = Pictures();
    const PictureRecord* record = store != nullptr ? store->Find(this->picture_id) : nullptr;
    // Null stands for no limit, but also for no picture or no surface.
    if (record == nullptr || record->surface == nullptr || !record->surface->IsLimited())
        return nullptr;
    return &record->surface->WriteLimit();
}

uint64_t XCanvas::GetVersion() const
{
    PictureStore* store = Pictures();
    const PictureRecord* record = store != nullptr ? store->Find(this->picture_id) : nullptr;
    return record != nullptr ? record->version : 0;
}

COLORREF XCanvas::GetPixel(int32_t x, int32_t y) const
{
    PictureStore* store = Pictures();
    // Without a store the answer is 0, which is also black; CanReadPixels tells beforehand whether
    // the back-end reads pixels.
    return store != nullptr ? store->GetPicturePixel(this->picture_id, x, y) : 0;
}

bool XCanvas::CanReadPixels() const
{
    PictureStore* store = Pictures();
    return store != nullptr && store->GetRules().reads_pixels;
}

bool XCanvas::Draw(const XCanvas* source, int32_t x, int32_t y)
{
    // A negative position is refused, not clipped. DrawRows is the way to draw something that
    // sticks out at the top.
    if (source == nullptr || x < 0 || y < 0)
        return false;
    PictureStore* store = Pictures();
    return store == nullptr || store->DrawPicture(this->picture_id, source->picture_id, x, y);
}

bool XCanvas::DrawKeyed(const XCanvas* source, int32_t x, int32_t y, COLORREF key)
{
    if (source == nullptr || x < 0 || y < 0)
        return false;
    PictureStore* store = Pictures();
    return store == nullptr || store->DrawPictureKeyed(this->picture_id, source->picture_id, x, y, key);
}

bool XCanvas::DrawRect(const XCanvas* source, int32_t x, int32_t y, int32_t rect_left, int32_t rect_top,
                       int32_t rect_right, int32_t rect_bottom)
{
    if (source == nullptr || x < 0 || y < 0 || rect_left < 0 || rect_top < 0 || rect_right < 0 || rect_bottom < 0)
        return false;
    PictureStore* store = Pictures();
    return store == nullptr || store->DrawPictureRect(this->picture_id, source->picture_id, x, y, rect_left, rect_top,
                                                      rect_right, rect_bottom);
}

bool XCanvas::DrawRows(const XCanvas* source, int32_t x, int32_t y, int32_t x_width, int32_t x_height)
{
    if (source == nullptr)
        return false;
    // Clips to the rows that lie on this canvas. With y -3, x_height 10 and a canvas 5 high, first
    // is 3 and end is 8, so source rows from 3 up to 8 are drawn at y 0. Only rows are clipped: a
    // negative x still fails in DrawRect.
    const int32_t first = std::max(0, -y);
    const int32_t end = std::min(x_height, GetHeight() - y);
    // Lying wholly above or below the canvas is no failure.
    if (end <= first)
        return true;
    return DrawRect(source, x, y + first, 0, first, x_width, end);
}

bool XCanvas::CopyFrom(const XCanvas* source, int32_t rect_left, int32_t rect_top, int32_t rect_right,
                       int32_t rect_bottom)
{
    if (source == nullptr || rect_left < 0 || rect_top < 0 || rect_right < 0 || rect_bottom < 0)
        return false;
    PictureStore* store = Pictures();
    return store == nullptr ||
           store->CopyPicture(this->picture_id, source->picture_id, rect_left, rect_top, rect_right, rect_bottom);
}

bool XCanvas::Fill(COLORREF color)
{
    PictureStore* store = Pictures();
    if (store == nullptr)
        return true;
    const bool ok = store->FillPicture(this->picture_id, color);
    if (ok)
        this->dirty = 1;
    return ok;
}

bool XCanvas::PaintTextures(const XCanvas* fill, int32_t offset, int32_t mode)
{
    if (fill == nullptr)
        return false;
    PictureStore* store = Pictures();
    if (store == nullptr)
        return true;
    const int32_t base_mode = this->texture_names[Up].empty() ? mode : 9;
    bool result = store->PaintPictureTextures(this->picture_id, fill->picture_id, offset, base_mode);
    const struct {
        Edge edge;
        int32_t mode;
    } order[] = {{Up, 1}, {Down, 2}, {Left, 3}, {Right, 4}, {UpLeft, 5}, {UpRight, 6}, {DownLeft, 7}, {DownRight, 8}};
    // The corners come after the edges so that they lie on top where the two meet.
    for (const auto& step : order) {
        XCanvas* texture = this->textures[step.edge];
        if (this->texture_names[step.edge].empty() || texture == nullptr)
            continue;
        // Modes 5 to 8 are the corners; with colour 0 keyed out, what is already painted shows
        // through their black parts.
        if (step.mode >= 5)
            texture->SetColorKey(0);
        result = store->PaintPictureTextures(this->picture_id, texture->picture_id, offset, step.mode);
    }
    return result;
}

bool XCanvas::DrawLine(COLORREF color, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (!line_drawing)
        return true;
    // An end on or past the width or height refuses the whole line: at width 100, x may be 99 at
    // most.
    if (x1 >= this->width || y1 >= this->height || x2 >= this->width || y2 >= this->height)
        return false;
    // Lines are drawn by the kind-2 back-end whatever the configured kind.
    return XGraphicDevice::PicturesOfKind(2)->DrawPictureLine(this->picture_id, x1, y1, x2, y2, color);
}

bool XCanvas::FillRect(COLORREF color, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool)
{
    if (!line_drawing)
        return true;
    if (x1 < 0 || y1 < 0 || x2 < 0 || y2 < 0 || x1 >= this->width || y1 >= this->height || x2 >= this->width ||
        y2 >= this->height)
        return false;
    PictureStore* store = Pictures();
    const PictureRecord* picture = store != nullptr ? store->Find(this->picture_id) : nullptr;
    if (picture == nullptr)
        return false;
    // The corners may come in either order and both belong to the rectangle: x1 7 and x2 3 give a
    // left of 3 and a width of 5.
    const int32_t l = std::min(x1, x2), t = std::min(y1, y2);
    // The fill below writes to the surface directly, past the store's drawing calls, so the store
    // is told of the write here.
    store->NoteWrite(this->picture_id);
    return picture->surface->FillRect(color, l, t, std::max(x1, x2) - l + 1, std::max(y1, y2) - t + 1);
}

bool XCanvas::DrawFrame(COLORREF color, int32_t)
{
    // Runs round the outermost pixels, each line starting at the corner where the one before
    // ended.
    const int32_t r = this->width - 1, b = this->height - 1;
    DrawLine(color, 0, 0, r, 0);
    DrawLine(color, r, 0, r, b);
    DrawLine(color, r, b, 0, b);
    DrawLine(color, 0, b, 0, 0);
    return true;
}

void XCanvas::SetTexture(Edge edge, std::string path)
{
    if (path == this->texture_names[edge])
        return;
    // Recorded before the load, so a path that failed is not tried again until another one is set.
    // An empty path switches the edge off in PaintTextures, while its canvas stays for reuse.
    this->texture_names[edge] = path;
    LoadTexturePicture(&this->textures[edge], &this->texture_keys[edge], path);
}

// The texture canvases this canvas set leave the list with it; those that
// ReleaseAll deleted already are no longer in it.
void XCanvas::DeleteTextures()
{
    for (int edge = 0; edge < EdgeCount; ++edge) {
        if (texture_list) {
            // Looked up by key, not by the stored pointer, which may point to a canvas that
            // ReleaseAll has deleted.
            if (auto it = texture_list->find(this->texture_keys[edge]); it != texture_list->end()) {
                XCanvas* texture = it->second;
                // Taken out first, because deleting the texture runs this method for it on the
                // same list.
                texture_list->erase(it);
                delete texture;
            }
        }
        this->textures[edge] = nullptr;
        // The counter starts at 0, so -1 matches no entry.
        this->texture_keys[edge] = -1;
    }
}

void XCanvas::SetTextureUpLeft(std::string path)
{
    SetTexture(UpLeft, std::move(path));
}
void XCanvas::SetTextureUp(std::string path)
{
    SetTexture(Up, std::move(path));
}
void XCanvas::SetTextureUpRight(std::string path)
{
    SetTexture(UpRight, std::move(path));
}
void XCanvas::SetTextureLeft(std::string path)
{
    SetTexture(Left, std::move(path));
}
void XCanvas::SetTextureRight(std::string path)
{
    SetTexture(Right, std::move(path));
}
void XCanvas::SetTextureDownLeft(std::string path)
{
    SetTexture(DownLeft, std::move(path));
}
void XCanvas::SetTextureDown(std::string path)
{
    SetTexture(Down, std::move(path));
}
void XCanvas::SetTextureDownRight(std::string path)
{
    SetTexture(DownRight, std::move(path));
}

// Each slot gets one canvas, made at the first load and reused for later paths. The key is what
// DeleteTextures finds it by.
bool XCanvas::LoadTexturePicture(XCanvas** slot, int32_t* key, const std::string& path)
{
    if (*slot != nullptr) {
        (*slot)->SetColorKey(0);
    } else {
        auto* canvas = new XCanvas();
        if (texture_list) {
            (*texture_list)[texture_counter] = canvas;
            *key = texture_counter;
        }
        ++texture_counter;
        *slot = canvas;
    }
    return (*slot)->LoadFromFile(path);
}

void XCanvas::Unload()
{
    if (this->source_path.empty())
        return;
    // Unlike FreeSurface this asks for no use count: cell and picture go even while other canvases
    // hold the path. Pictures without a path are left alone.
    if (shared_pictures)
        shared_pictures->erase(this->source_path);
    if (PictureStore* store = Pictures())
        store->DeletePicture(this->picture_id, true);
    this->holds_share = false;
    this->picture_id = 0;
    this->source_path.clear();
}

void XCanvas::SetLineDrawingEnabled(bool enabled)
{
    line_drawing = enabled;
}

bool XCanvas::IsLineDrawingEnabled()
{
    return line_drawing;
}

void XCanvas::ReleaseAll()
{
    if (texture_list) {
        // Unloading takes the textures' cells out of the sharing table, so the loop over the table
        // below does not delete the same pictures again.
        for (auto& [key, canvas] : *texture_list)
            canvas->Unload();
        // The list is moved out so that texture_list is null while the canvases are deleted. Their
        // destructors then find no list and cannot erase from the map being walked.
        auto list = std::move(texture_list);
        for (auto& [key, canvas] : *list)
            delete canvas;
    }
    // May have become null just above, when the last canvas alive was a texture.
    if (shared_pictures) {
        for (auto& [path, cell] : *shared_pictures)
            DeleteSurface(cell.id);
        // With the table gone, FreeSurface returns at once for canvases still alive, so they do
        // not delete their pictures a second time.
        shared_pictures.reset();
    }
}
