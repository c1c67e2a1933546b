// Surfaces, backgrounds, textures, repaint marks and the composition of
// the children's canvases into their owner's.
#include "controls/base/XControl.h"

#include "controls/base/XControlNode.h"
#include "platform/XCanvas.h"
#include "platform/XPicture.h"

#include <algorithm>
#include <memory>

void XControl::Invalidate(bool flag)
{
    // While rendering, a request only clears the control's own mark and leaves its owners and
    // marks_pending alone, whatever the flag says.
    if (rendering) {
        this->dirty = 0;
        return;
    }
    // The owners are marked even when flag is false; it decides only about the control itself.
    for (XControl* up = this->owner; up != nullptr; up = up->owner) {
        up->dirty = 1;
        up->marked_below = 1;
    }
    this->dirty = flag ? 1 : 0;
    marks_pending = true;
}

void XControl::Paint()
{
    this->Invalidate(true);
    // Outside a paint pass the marks are all that happens; the event is dispatched only within
    // one.
    if (paint_pass)
        this->Dispatch(ev_paint);
}

XControl::Colour XControl::StateColour() const
{
    // Selected and pushed at once gives the plain colour, the same as neither.
    if (this->selected != 0 && this->pushed == 0)
        return this->selected_colour;
    if (this->pushed != 0 && this->selected == 0)
        return this->pushed_colour;
    return this->colour;
}

namespace {

// The names run row by row from the upper left corner. Index 1, the upper edge, is the one the
// paint code tests to tell whether the control has a border.
void HandBorderTextures(XCanvas* canvas, const std::string (&names)[8])
{
    canvas->SetTextureUpLeft(names[0]);
    canvas->SetTextureUp(names[1]);
    canvas->SetTextureUpRight(names[2]);
    canvas->SetTextureLeft(names[3]);
    canvas->SetTextureRight(names[4]);
    canvas->SetTextureDownLeft(names[5]);
    canvas->SetTextureDown(names[6]);
    canvas->SetTextureDownRight(names[7]);
}

// A new canvas of the source's size holding a copy of it; null when the
// copy cannot be made.
XCanvas* CopyOfCanvas(XCanvas* source)
{
    // The smart pointer frees a half-made copy on failure; on success the caller owns the canvas.
    auto copy = std::make_unique<XCanvas>();
    int w = source->GetWidth();
    int h = source->GetHeight();
    if (!copy->Create(w, h, true) || !copy->CopyFrom(source, 0, 0, w, h))
        return nullptr;
    return copy.release();
}

void DrawSharedOverlay(XCanvas* canvas, XPicture* picture, int width, int height)
{
    if (picture == nullptr || picture->GetCanvas() == nullptr)
        return;
    XCanvas* source = picture->GetCanvas();
    int w = std::min(width, source->GetWidth());
    int h = std::min(height, source->GetHeight());
    source->SetColorKey(0);
    canvas->DrawRect(source, 0, 0, 0, 0, w, h);
}

} // namespace

bool XControl::CreateSurface(int w, int h, bool force)
{
    // Nothing to do counts as success. With force the surface is made even for a control not
    // created yet, but a missing canvas object is not supplied here.
    if ((!this->IsCreated() && !force) || this->canvas == nullptr)
        return true;
    // Refused before the canvas is touched, so the old surface stays as it was.
    if (w > max_surface_side || h > max_surface_side)
        return false;
    bool result = this->canvas->Create(w, h, force);
    this->PlaceSurface();
    if (this->canvas->GetZOrder() != this->z_order)
        this->canvas->SetZOrder(this->z_order);
    if (this->screen_layer != 0 && this->IsVisible())
        this->canvas->SetVisible(true);
    HandBorderTextures(this->canvas, this->border_textures);
    if (this->texture.empty()) {
        this->canvas->Fill(this->StateColour());
    } else {
        if (this->texture_cache == nullptr || this->type_code == xct_form)
            result = this->DrawTexturePicture();
        else
            this->canvas->Draw(this->texture_cache, 0, 0);
    }
    this->FinishBackground();
    return result;
}

// Completes a background just drawn. The copy is taken before the shared overlay goes on, so the
// cache holds the texture without this call's overlay.
void XControl::FinishBackground()
{
    // Forms reload their texture at every paint; others keep a copy of
    // their first textured background.
    if (!this->texture.empty() && this->texture_cache == nullptr && this->type_code != xct_form)
        this->texture_cache = CopyOfCanvas(this->canvas);
    // DrawChildren passes over a canvas that is not dirty, so without this the new background
    // would not reach the owner.
    this->canvas->SetDirty(true);
    if (this->use_shared_picture != 0)
        DrawSharedOverlay(this->canvas, shared_picture, this->width, this->height);
}

// True when PaintBackground would have no rebuild, first copy or overlay to do. The copy condition
// repeats the one in FinishBackground, and the two must stay equal.
bool XControl::IsBackgroundSettled() const
{
    const bool takes_copy = !this->texture.empty() && this->texture_cache == nullptr && this->type_code != xct_form;
    return this->transparency_changed == 0 && !takes_copy && this->use_shared_picture == 0;
}

void XControl::PaintBackground()
{
    if (this->canvas == nullptr)
        return;
    // The rebuild comes before the colour key is set, so that the key goes onto the new surface.
    if (this->transparency_changed != 0) {
        this->CreateSurface(this->width, this->height, true);
        this->transparency_changed = 0;
    }
    if (this->transparent != 0)
        this->canvas->SetColorKey(this->transparent_colour);
    if (this->texture.empty()) {
        this->canvas->Fill(this->StateColour());
    } else {
        HandBorderTextures(this->canvas, this->border_textures);
        // A cache of another size, as after a resize, is not replaced, because FinishBackground
        // copies only when there is none. The texture is then painted from the picture until the
        // sizes match again or FreeTextureCache is called.
        bool cache_fits = this->texture_cache != nullptr &&
                          this->texture_cache->GetWidth() == this->canvas->GetWidth() &&
                          this->texture_cache->GetHeight() == this->canvas->GetHeight();
        if (!cache_fits || this->type_code == xct_form) {
            // An opaque texture over the whole canvas leaves nothing of a fill.
            const bool covered = this->texture_picture != nullptr && this->border_textures[1].empty() &&
                                 this->canvas->TexturesCover(this->texture_picture->GetCanvas());
            if (!covered)
                this->canvas->Fill(this->StateColour());
            this->DrawTexturePicture();
        } else {
            this->canvas->Draw(this->texture_cache, 0, 0);
        }
    }
    this->FinishBackground();
}

bool XControl::DrawTexturePicture()
{
    if (this->texture.empty())
        return true;
    bool result = true;
    // The picture object stays even if the load fails, so the file is read once and not tried
    // again until FreeTextureCache drops it.
    if (this->texture_picture == nullptr) {
        this->texture_picture = new XPicture();
        result = this->texture_picture->LoadFromFile(this->texture);
    }
    XPicture* picture = this->texture_picture;
    if (picture->GetCanvas() == nullptr || this->canvas == nullptr)
        return false;
    int mode = this->border_textures[1].empty() ? 0 : 9;
    this->canvas->PaintTextures(picture->GetCanvas(), 0, mode);
    return result;
}

void XControl::DrawTexture()
{
    if (this->texture_cache == nullptr || this->canvas == nullptr)
        return;
    // Black is see-through here; the cache itself stays unkeyed.
    this->canvas->DrawKeyed(this->texture_cache, 0, 0, 0);
}

// The pointers are nulled because null means not made yet: the next textured background loads the
// picture and copies the canvas afresh.
void XControl::FreeTextureCache()
{
    delete this->texture_cache;
    this->texture_cache = nullptr;
    delete this->texture_picture;
    this->texture_picture = nullptr;
}

void XControl::SetTexture(std::string file)
{
    if (file == this->texture)
        return;
    this->texture = std::move(file);
    // The cache must go before the surface is made, or CreateSurface would draw the old texture
    // from it.
    this->FreeTextureCache();
    this->CreateSurface(this->width, this->height, true);
}

// The index must be 0 to 7, in the order of HandBorderTextures. The surface is not rebuilt here;
// the new name is handed over at the next background.
void XControl::SetBorderTexture(int index, std::string file)
{
    if (file == this->border_textures[index])
        return;
    this->border_textures[index] = std::move(file);
    this->FreeTextureCache();
}

void XControl::SetTransparentColor(Colour c)
{
    // The key is set at once if there is a canvas; the mark makes the next PaintBackground rebuild
    // the surface as well.
    if (c != this->transparent_colour)
        this->transparency_changed = 1;
    this->transparent_colour = c;
    if (this->canvas != nullptr)
        this->canvas->SetColorKey(c);
}

void XControl::SetTransparent(bool value)
{
    std::uint8_t t = value ? 1 : 0;
    if (t != this->transparent)
        this->transparency_changed = 1;
    if (this->canvas != nullptr) {
        if (t != 0)
            this->canvas->SetColorKey(this->transparent_colour);
        else if (this->canvas->HasColorKey())
            this->CreateSurface(this->width, this->height, false);
    }
    this->transparent = t;
}

// One picture is shared by the controls with use_shared_picture set; they show a new one when
// their background is next drawn.
void XControl::SetSharedPicture(std::string path)
{
    if (shared_picture == nullptr)
        shared_picture = new XPicture();
    shared_picture->LoadFromFile(path);
    if (shared_picture->GetCanvas() != nullptr)
        shared_picture->GetCanvas()->SetColorKey(0);
}

void XControl::SetSharedButtonPicture(std::string path)
{
    if (shared_button_picture == nullptr)
        shared_button_picture = new XPicture();
    shared_button_picture->LoadFromFile(path);
    if (shared_button_picture->GetCanvas() != nullptr)
        shared_button_picture->GetCanvas()->SetColorKey(0);
}

XCanvas* XControl::GetSharedButtonPicture()
{
    return shared_button_picture == nullptr ? nullptr : shared_button_picture->GetCanvas();
}

void XControl::DrawFrontOverlay()
{
    if (this->use_shared_picture != 0 && this->canvas != nullptr)
        DrawSharedOverlay(this->canvas, shared_button_picture, this->canvas->GetWidth(), this->canvas->GetHeight());
}

void XControl::DrawChildren(XControl* container)
{
    if (container == nullptr)
        return;
    // A composition limited to where children changed: a child wholly
    // outside the limit would write nothing.
    const std::vector<host::Rect>* limit = container->canvas != nullptr ? container->canvas->GetWriteLimit() : nullptr;
    const host::Rect whole{0, 0, container->canvas != nullptr ? container->canvas->GetWidth() : 0,
                           container->canvas != nullptr ? container->canvas->GetHeight() : 0};
    auto reaches = [limit](const host::Rect& place) {
        return std::any_of(limit->begin(), limit->end(), [&](const host::Rect& r) { return host::Overlap(r, place); });
    };
    const XControlNode* node = ChildrenNode(container);
    if (node == nullptr)
        return;
    // Drawing calls no handler: the children stay as they are.
    node->ReadChildControls([&](XControl* child) {
        if (!child->IsVisible() || child->canvas == nullptr || !child->canvas->IsDirty())
            return;
        // The mark climbs with the drawing, so that the owner's canvas is composed into its own
        // owner in turn.
        if (child->owner != nullptr && child->owner->canvas != nullptr)
            child->owner->canvas->SetDirty(true);
        const int x = child->left - child->scroll_offset_x;
        const int y = child->top - child->scroll_offset_y;
        // A child wholly outside the container, or the limit, writes nothing.
        const host::Rect place{x, y, child->canvas->GetWidth(), child->canvas->GetHeight()};
        if (!host::Overlap(place, whole) || (limit != nullptr && !reaches(place)))
            return;
        container->DrawClipped(child->canvas, x, y);
    });
}

void XControl::DrawClipped(XCanvas* source, int x, int y)
{
    if (source == nullptr || this->canvas == nullptr)
        return;
    int big_w = this->canvas->GetWidth();
    int big_h = this->canvas->GetHeight();
    int w = source->GetWidth();
    int h = source->GetHeight();
    int sx = 0;
    int sy = 0;
    if (x < 0) {
        sx = -x;
        x = 0;
    }
    if (y < 0) {
        sy = -y;
        y = 0;
    }
    // The last two arguments of the draw are edges in the source, not sizes. In a canvas 100 wide,
    // a source 50 wide at x 80 gives cw 20, so columns 0 to 20 are drawn. A source 200 wide at -10
    // has sx 10 and x 0; cw is 100 and right 110, so columns 10 to 110 land at 0.
    int cw = w + (x - sx) > big_w ? big_w - x : w;
    int ch = h + (y - sy) > big_h ? big_h - y : h;
    int right = std::min(cw + sx, w);
    int bottom = std::min(ch + sy, h);
    this->canvas->DrawRect(source, x, y, sx, sy, right, bottom);
}

// The result is the offset into the item, then the width and height seen. Client 0, 0, 100, 100
// and item -20, 10, 60, 150 give 20, 0, 60, 90. An item wholly outside gives a width or height of
// zero or less, which callers must test. The array belongs to the control, and the next call
// overwrites it.
const int* XControl::GetVisiblePart(const int* client, const int* item)
{
    if (client == nullptr || item == nullptr)
        return nullptr;
    int cw = client[2] - client[0];
    int ch = client[3] - client[1];
    int x = item[0];
    int y = item[1];
    int w = item[2] - item[0];
    int h = item[3] - item[1];
    this->visible_part[0] = std::max(0, -x);
    this->visible_part[1] = std::max(0, -y);
    this->visible_part[2] = std::min(x + w, cw) - std::max(x, 0);
    this->visible_part[3] = std::min(y + h, ch) - std::max(y, 0);
    return this->visible_part;
}
