/*
 * Keeps pictures in memory, copies them to the renderer when they are needed, and runs the frame
 * that shows them. A quad takes one counted use of a named resource from a registry and gives it
 * back when it drops it, so quads with the same name share one texture or surface. Changes to a
 * texture are only marked at first; the upload happens when Video is next called. Class-wide lists
 * of live textures and of textured quads hold plain pointers, which the objects enter and remove
 * themselves. Render takes its registered objects through prepare, change check, draw and present,
 * in that order.
 */
#include "platform/Direct3DSprites.h"

#include <algorithm>

namespace {

constexpr std::size_t kMostChangedRects = 96;

std::vector<Direct3DTexture*>& LiveTextures()
{
    static std::vector<Direct3DTexture*> live;
    return live;
}

} // namespace

Direct3DTexture::Direct3DTexture(int32_t width, int32_t height)
    : own(host::Surface::Create(width, height)), level0(own.get())
{
    LiveTextures().push_back(this);
}

Direct3DTexture::Direct3DTexture(host::Surface* lent_level0) : level0(lent_level0)
{
    LiveTextures().push_back(this);
}

Direct3DTexture::~Direct3DTexture()
{
    auto& live = LiveTextures();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// Marks the whole texture as changed, because a new copy starts without the picture; the single
// rectangles are then needless.
void Direct3DTexture::DropVideo()
{
    this->video.reset();
    this->video_renderer = nullptr;
    this->changed = true;
    this->changed_rects.clear();
}

void Direct3DTexture::DropAllVideo()
{
    for (Direct3DTexture* texture : LiveTextures())
        texture->DropVideo();
}

// The same surface again keeps the renderer's copy, so new pixels in it must be reported through
// MarkChanged. A different one frees the owned surface, and the lent one has to outlive its use
// here.
void Direct3DTexture::Lend(host::Surface* lent_level0)
{
    if (this->level0 == lent_level0)
        return;
    this->own.reset();
    this->level0 = lent_level0;
    DropVideo();
}

// Rectangles add up until the next upload. With 90 waiting, 6 more make 96 and are kept; 7 more
// make 97 and turn into one whole upload.
void Direct3DTexture::MarkChanged(const std::vector<host::Rect>& rects)
{
    if (this->changed)
        return;
    this->changed_rects.insert(this->changed_rects.end(), rects.begin(), rects.end());
    // Many small uploads cost more than one whole one.
    if (this->changed_rects.size() > kMostChangedRects) {
        this->changed = true;
        this->changed_rects.clear();
    }
}

bool Direct3DTexture::IsCurrentOn(const host::Renderer& renderer) const
{
    return this->level0 != nullptr && this->video && this->video_renderer == &renderer &&
           this->video_generation == renderer.Generation() && this->video->Width() == this->level0->Width() &&
           this->video->Height() == this->level0->Height();
}

// The generation is compared as well as the address, since a renderer made anew can be the same
// object while its old textures are gone. When an upload fails the change marks stay, so the next
// call tries again.
host::Texture* Direct3DTexture::Video(host::Renderer& renderer)
{
    if (this->level0 == nullptr)
        return nullptr;
    const bool stale = !this->video || this->video_renderer != &renderer ||
                       this->video_generation != renderer.Generation() ||
                       this->video->Width() != this->level0->Width() || this->video->Height() != this->level0->Height();
    if (stale) {
        this->video.reset();
        this->video = host::Texture::Create(renderer, this->level0->Width(), this->level0->Height());
        this->video_renderer = &renderer;
        this->video_generation = renderer.Generation();
        this->changed = true;
    }
    if (!this->video)
        return nullptr;
    if (this->changed) {
        if (!this->video->Upload(*this->level0))
            return nullptr;
        this->changed = false;
        this->changed_rects.clear();
    } else if (!this->changed_rects.empty()) {
        if (!this->video->UploadRects(*this->level0, this->changed_rects))
            return nullptr;
        this->changed_rects.clear();
    }
    return this->video.get();
}

void XDirect3DVertexQuad::Create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t x_depth, bool x_textured)
{
    this->textured = x_textured;
    Move(x, y, width, height, x_depth);
}

void XDirect3DVertexQuad::Move(int32_t x, int32_t y, int32_t width, int32_t height, int32_t x_depth)
{
    this->left = x;
    this->top = y;
    this->right = x + width;
    this->bottom = y + height;
    this->depth = x_depth;
}

bool XDirect3DVertexQuad::Draw(host::Renderer& renderer, host::Texture& texture) const
{
    if (!this->textured)
        return false;
    return renderer.DrawQuad(texture, this->left, this->top, this->right, this->bottom);
}

XDirect3DQuad::~XDirect3DQuad()
{
    Drop();
}

namespace {

std::map<int32_t, XDirect3DQuad*>& TexturedQuads()
{
    static std::map<int32_t, XDirect3DQuad*> quads;
    return quads;
}

} // namespace

const std::map<int32_t, XDirect3DQuad*>& XDirect3DQuad::Textured()
{
    return TexturedQuads();
}

// A quad for picture 0 is never listed. An entry is erased only if it is this quad's own, so an
// older quad cannot remove a newer one that took over the same picture id.
void XDirect3DQuad::NoteTexture()
{
    if (this->picture == 0)
        return;
    auto& quads = TexturedQuads();
    if (this->texture != nullptr) {
        quads[this->picture] = this;
        return;
    }
    auto it = quads.find(this->picture);
    if (it != quads.end() && it->second == this)
        quads.erase(it);
}

// The name is the key for giving back the use, so it is cleared only after both releases. The
// texture is set to null before NoteTexture, which then takes the quad off the list.
void XDirect3DQuad::Drop()
{
    if (this->texture != nullptr)
        this->textures.Release(this->name);
    if (this->surface != nullptr)
        this->surfaces.Release(this->name);
    this->texture = nullptr;
    this->surface = nullptr;
    this->name.clear();
    NoteTexture();
}

// When the name is already registered, the shared resource keeps its own size and only the
// rectangle takes the width and height given here. Kind -1 gets no resource, so the result is
// false.
bool XDirect3DQuad::Create(const std::string& x_name, int32_t width, int32_t height, int32_t x_kind)
{
    Drop();
    this->name = x_name;
    this->kind = x_kind;
    if (x_kind == kTexture) {
        this->texture = this->textures.Find(x_name);
        if (this->texture == nullptr)
            this->texture = this->textures.Add(x_name, std::make_unique<Direct3DTexture>(width, height));
        // A texture without a picture in memory is of no use, so the use just taken is given back.
        if (this->texture != nullptr && this->texture->Level0() == nullptr) {
            this->textures.Release(x_name);
            this->texture = nullptr;
        }
        this->surface = nullptr;
    } else if (x_kind == kSurface) {
        this->surface = this->surfaces.Find(x_name);
        if (this->surface == nullptr)
            this->surface = this->surfaces.Add(x_name, host::Surface::Create(width, height));
    }
    this->vertices.Create(0, 0, width, height, 0, x_kind == kTexture);
    NoteTexture();
    return this->texture != nullptr || this->surface != nullptr;
}

// The decoder runs only if no quad holds the path at that moment. A failed decode enters nothing
// in the registry, and a later Load tries again.
bool XDirect3DQuad::Load(const std::string& path, std::unique_ptr<host::Surface> (*decode)(const std::string&))
{
    Drop();
    this->name = path;
    this->kind = kSurface;
    this->surface = this->surfaces.Find(path);
    if (this->surface == nullptr && decode != nullptr)
        this->surface = this->surfaces.Add(path, decode(path));
    if (this->surface == nullptr)
        return false;
    this->vertices.Create(0, 0, this->surface->Width(), this->surface->Height(), 0, false);
    return true;
}

bool XDirect3DQuad::Lend(const std::string& x_name, host::Surface* level0)
{
    // The usual case of a new back buffer under the same name: the quad keeps its use and the
    // texture only changes its surface, which every quad sharing it sees.
    if (this->texture != nullptr && this->name == x_name) {
        this->texture->Lend(level0);
        return level0 != nullptr;
    }
    Drop();
    this->name = x_name;
    this->kind = kTexture;
    this->texture = this->textures.Find(x_name);
    if (this->texture == nullptr)
        this->texture = this->textures.Add(x_name, std::make_unique<Direct3DTexture>(level0));
    else
        this->texture->Lend(level0);
    NoteTexture();
    if (level0 != nullptr)
        this->vertices.Create(0, 0, level0->Width(), level0->Height(), 0, true);
    return this->texture != nullptr && level0 != nullptr;
}

void XDirect3DSpriteLayer::Placed(const PictureRecord& record)
{
    if (record.back_buffer)
        this->quad.Lend(this->quad.GetName(), record.surface);
    // Move leaves the rectangle's textured flag as it was.
    this->quad.Vertices().Move(record.left, record.top, record.width, record.height, record.depth);
}

Direct3DResourceManager* Direct3DResourceManager::Acquire()
{
    if (users++ == 0)
        instance = new Direct3DResourceManager();
    return instance;
}

void Direct3DResourceManager::Release()
{
    if (users > 0 && --users == 0) {
        delete instance;
        instance = nullptr;
    }
}

// Keys only grow and are not reused, so an object registered later is also drawn later. The map
// does not own the objects; each must be unregistered before it is destroyed.
int32_t Direct3DResourceManager::Register(Direct3DResource* resource)
{
    const int32_t key = this->next_key++;
    this->objects[key] = resource;
    return key;
}

void Direct3DResourceManager::Unregister(int32_t key)
{
    this->objects.erase(key);
}

bool Direct3DResourceManager::Render(host::Renderer* renderer)
{
    if (renderer == nullptr || renderer->IsLost())
        return false;
    for (auto& [key, object] : this->objects)
        object->Prepare();
    bool changed = false;
    // The call stands before the "||" so that each object is asked; the other way round, the first
    // change would skip the rest. The "&&" loops below are ordered for the same reason.
    for (auto& [key, object] : this->objects)
        changed = object->HasChanges() || changed;
    if (!changed)
        return true;
    bool mend = true;
    // One object that cannot mend is enough: if one of two says false, the screen is cleared and
    // both draw everything, as the clear also wipes what the other relied on.
    for (auto& [key, object] : this->objects)
        mend = object->MendsFrame() && mend;
    if (!mend) {
        for (auto& [key, object] : this->objects)
            object->DrawWhole();
        // Opaque black: the bars beside a scaled full-screen picture stay
        // black.
        if (!renderer->Clear(0))
            return false;
    }
    bool drawn = true;
    for (auto& [key, object] : this->objects)
        drawn = object->Draw() && drawn;
    // Present comes first, so the frame is shown even when an object failed to draw; the failure
    // still makes the result false.
    return renderer->Present() && drawn;
}
