// The drawing surface of the framework: one picture of the graphic device
// with the state kept beside it (position, size, edge textures, the file it
// came from, the animation playing on it). Every operation goes to the
// picture store of the configured device kind. Pictures loaded from files
// are shared process-wide by path with use counts; texture canvases live in
// a class-wide list until the canvas that set them goes, or ReleaseAll.
#pragma once

#include "core/XEntity.h"
#include "platform/PictureStore.h"

#include <cstdint>
#include <string>
#include <vector>

class CanvasOwner;

class XCanvas : public XEntity {
public:
    XCanvas();
    ~XCanvas() override;
    XCanvas(const XCanvas&) = delete;
    XCanvas& operator=(const XCanvas&) = delete;

    // A hidden picture of that size; false for a side below 1. The same
    // size without force keeps the picture and its content.
    bool Create(int32_t width, int32_t height, bool force);
    // Shares the picture of the path when another canvas holds it; false
    // when it cannot be loaded (width and height are kept then).
    bool LoadFromFile(std::string path);
    // Kind 1 makes the canvas stand for the device's back buffer.
    bool AttachBackBuffer(int32_t kind);
    bool ReleaseSurface();
    static bool DeleteSurface(int32_t picture_id);

    void SetLeft(int32_t value);
    void SetTop(int32_t value);
    int32_t GetLeft() const { return this->left; }
    int32_t GetTop() const { return this->top; }
    int32_t GetWidth() const { return this->width; }
    int32_t GetHeight() const { return this->height; }
    void SetVisible(bool visible);
    bool IsVisible() const;
    void SetZOrder(int32_t depth);
    int32_t GetZOrder() const;
    bool SetSourceRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    bool SetColorKey(COLORREF color);
    bool HasColorKey() const;
    // PaintTextures(fill, 0, 0) leaves no pixel of this canvas as it was.
    bool TexturesCover(const XCanvas* fill) const;
    COLORREF GetPixel(int32_t x, int32_t y) const;
    // Drawing into the canvas reaches only these rectangles (none: all of it).
    bool LimitWrites(std::vector<host::Rect> rects);
    // The rectangles drawing reaches now; null when it reaches all of it.
    const std::vector<host::Rect>* GetWriteLimit() const;
    // Changes whenever something is drawn into the canvas's picture.
    uint64_t GetVersion() const;
    // Whether the device reads pixels back (else GetPixel is always 0).
    bool CanReadPixels() const;

    // False, without drawing, for a null source or a negative coordinate.
    bool Draw(const XCanvas* source, int32_t x, int32_t y);
    // Draw with the colour key given instead of the source's own.
    bool DrawKeyed(const XCanvas* source, int32_t x, int32_t y, COLORREF key);
    bool DrawRect(const XCanvas* source, int32_t x, int32_t y, int32_t rect_left, int32_t rect_top, int32_t rect_right,
                  int32_t rect_bottom);
    // The source's top-left x_width x x_height at x, y, with the rows that fall
    // above or below this canvas cut off.
    bool DrawRows(const XCanvas* source, int32_t x, int32_t y, int32_t x_width, int32_t x_height);
    bool CopyFrom(const XCanvas* source, int32_t rect_left, int32_t rect_top, int32_t rect_right, int32_t rect_bottom);
    bool Fill(COLORREF color);
    // Tiles the fill canvas (mode 9 when an Up texture is set), then the
    // edge and corner textures that are set.
    bool PaintTextures(const XCanvas* fill, int32_t offset, int32_t mode);
    // A horizontal or vertical line; while drawing is switched off, true
    // and nothing drawn.
    bool DrawLine(COLORREF color, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // The rectangle with both corners included, under the same switch.
    bool FillRect(COLORREF color, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool unused = false);
    // The four edges; always true.
    bool DrawFrame(COLORREF color, int32_t unused = 0);

    void SetTextureUpLeft(std::string path);
    void SetTextureUp(std::string path);
    void SetTextureUpRight(std::string path);
    void SetTextureLeft(std::string path);
    void SetTextureRight(std::string path);
    void SetTextureDownLeft(std::string path);
    void SetTextureDown(std::string path);
    void SetTextureDownRight(std::string path);

    // The one drawing switch for lines and filled rectangles; on when the
    // program starts, switched off by start-up.
    static void SetLineDrawingEnabled(bool enabled);
    static bool IsLineDrawingEnabled();
    static bool IsFillRectEnabled() { return IsLineDrawingEnabled(); }
    // Shutdown: deletes every texture canvas and every shared picture.
    static void ReleaseAll();

    void SetDirty(bool x_dirty) { this->dirty = x_dirty ? 1 : 0; }
    bool IsDirty() const { return this->dirty != 0; }
    bool IsBackBuffer() const { return this->canvas_kind == 1; }
    void SetFrameIndex(int32_t x_index) { this->frame_index = x_index; }
    int32_t GetFrameIndex() const { return this->frame_index; }
    void SetOwner(CanvasOwner* x_owner) { this->owner = x_owner; }
    CanvasOwner* GetOwner() const { return this->owner; }
    void SetAnimationName(std::string x_name) { this->animation_name = std::move(x_name); }
    const std::string& GetAnimationName() const { return this->animation_name; }
    void SetFrameHeld(bool x_held) { this->frame_held = x_held ? 1 : 0; }
    bool IsFrameHeld() const { return this->frame_held != 0; }
    void SetAnimationEnded(bool x_ended) { this->animation_ended = x_ended ? 1 : 0; }
    bool IsAnimationEnded() const { return this->animation_ended != 0; }
    void SetShowingFrame(bool x_showing) { this->showing_frame = x_showing ? 1 : 0; }
    bool IsShowingFrame() const { return this->showing_frame != 0; }
    void SetClearFrameAtEnd(bool x_clear) { this->clear_frame_at_end = x_clear ? 1 : 0; }
    bool GetClearFrameAtEnd() const { return this->clear_frame_at_end != 0; }
    // A one-shot animation on this canvas shows each frame once and then
    // keeps its last frame, attached, until the control is detached.
    void SetHoldLastFrame(bool x_hold) { this->hold_last_frame = x_hold ? 1 : 0; }
    bool GetHoldLastFrame() const { return this->hold_last_frame != 0; }
    // Frames drawn since the animation started (counted while holding).
    void SetFramesShown(int32_t x_count) { this->frames_shown = x_count; }
    int32_t GetFramesShown() const { return this->frames_shown; }
    void SetReleaseOnUnload(bool x_release) { this->release_on_unload = x_release ? 1 : 0; }

    // For tests and the drawing layer: the device picture and its share.
    int32_t GetPictureId() const { return this->picture_id; }
    static int32_t GetSharedUseCount(const std::string& path);
    static int32_t GetInstanceCount();

private:
    enum Edge { UpLeft, Up, UpRight, Left, Right, DownLeft, Down, DownRight, EdgeCount };

    bool FreeSurface();
    void SetTexture(Edge edge, std::string path);
    static bool LoadTexturePicture(XCanvas** slot, int32_t* key, const std::string& path);
    void Unload();
    void DeleteTextures();

    std::string texture_names[EdgeCount];
    XCanvas* textures[EdgeCount] = {};                                  // not owned: the texture list's
    int32_t texture_keys[EdgeCount] = {-1, -1, -1, -1, -1, -1, -1, -1}; // in the texture list
    std::string animation_name;
    int32_t frame_index = 0;
    CanvasOwner* owner = nullptr; // not owned
    uint8_t frame_held = 0;
    uint8_t animation_ended = 0;
    uint8_t showing_frame = 0;
    uint8_t clear_frame_at_end = 0;
    uint8_t hold_last_frame = 0;
    int32_t frames_shown = 0;
    uint8_t release_on_unload = 0;
    std::string source_path;
    int32_t picture_id = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t dirty = 0;
    int32_t canvas_kind = 3;
    bool holds_share = false; // counted in the shared picture table
};
