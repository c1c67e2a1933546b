/*
 * Shows the pictures of the store as textured quads through a host renderer. Init loads the
 * settings, and MakeDevice then sets up the screen, in software where acceleration fails. Flip
 * hands a usable renderer to the resource manager, where the device has registered its Frame;
 * Frame first takes the changes and then draws. TakeFrameChanges compares the back buffer with a
 * copy of what was last uploaded and decides whether DrawFrame may mend the old frame or must draw
 * every shown picture. The two share the list of unshown rectangles and the note of which quad
 * alone fills the screen.
 */
#include "platform/XDirect3DDevice.h"

#include "host/Texture.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr long kPointerFail = -2147467261L; // the missing-object status
constexpr int32_t kAcceleratedDevice = 1;
constexpr int32_t kSoftwareDevice = 2;

std::unique_ptr<host::Surface> Decode(const std::string& path)
{
    return host::LoadTexturePictureFile(path);
}

// For a created or loaded picture the quad makes the surface and the record takes it over. The
// back buffer goes the other way: its existing surface is lent to the quad, and a refused loan
// leaves the record without one.
std::unique_ptr<PictureAttachment> Attach(PictureRecord& record, PictureOrigin origin, int32_t id)
{
    auto layer = std::make_unique<XDirect3DSpriteLayer>(id);
    XDirect3DQuad& quad = layer->Quad();
    const std::string name = "#" + std::to_string(id);
    switch (origin) {
    case PictureOrigin::Created:
        quad.Create(name, record.width, record.height, XDirect3DQuad::kSurface);
        record.surface = quad.GetSurface();
        break;
    case PictureOrigin::Loaded:
        quad.Load(record.path, Decode);
        record.surface = quad.GetSurface();
        break;
    case PictureOrigin::BackBuffer:
        if (!quad.Lend(name, record.surface))
            record.surface = nullptr;
        break;
    }
    return layer;
}

PictureStore::Rules Direct3DRules()
{
    PictureStore::Rules rules;
    rules.kind = 3;
    rules.key_set_once = false;
    // Pictures start out visible and DrawFrame draws the visible ones, so a canvas meant only as a
    // source has to be hidden by its user.
    rules.visible_when_made = true;
    rules.created_depth = 0;
    rules.loaded_depth = kPictureBaseDepth;
    rules.offers_lines = false;
    rules.decode = Decode;
    rules.attach = Attach;
    return rules;
}

using Matrix = Direct3DRenderStates::Matrix;

std::array<float, 3> Normalize(std::array<float, 3> v)
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector comes back unchanged instead of being divided by 0; {3, 0, 4} has length 5 and
    // becomes {0.6, 0, 0.8}.
    if (length > 0.0F)
        for (float& c : v)
            c /= length;
    return v;
}

std::array<float, 3> Cross(const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float Dot(const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Left-handed perspective projection.
Matrix PerspectiveFov(float fov, float aspect, float near_z, float far_z)
{
    const float y = 1.0F / std::tan(fov / 2.0F);
    const float x = y / aspect;
    // Together with the -near_z * q term this maps depth near_z to 0 and far_z to 1 after the
    // division by w, which the 1 in the third row sets to the view depth.
    const float q = far_z / (far_z - near_z);
    return {x, 0, 0, 0, 0, y, 0, 0, 0, 0, q, 1, 0, 0, -near_z * q, 0};
}

// Left-handed view from the eye towards the target.
Matrix LookAt(std::array<float, 3> eye, std::array<float, 3> at, std::array<float, 3> up)
{
    const auto z = Normalize({at[0] - eye[0], at[1] - eye[1], at[2] - eye[2]});
    // The order of the factors gives the left-handed right axis; swapping them would mirror the
    // picture. The up vector must not be parallel to the line of sight, or the product is zero and
    // the x and y axes vanish.
    const auto x = Normalize(Cross(up, z));
    const auto y = Cross(z, x);
    // The last row moves the eye to the origin, for row vectors multiplied from the left. The y
    // axis needs no scaling, being the product of two perpendicular unit vectors.
    return {x[0], y[0], z[0], 0, x[1], y[1], z[1], 0, x[2], y[2], z[2], 0, -Dot(x, eye), -Dot(y, eye), -Dot(z, eye), 1};
}

} // namespace

Direct3DRenderStates Direct3DRenderStates::SetUp(int32_t width, int32_t height)
{
    Direct3DRenderStates s;
    s.lighting = true;
    s.dithering = true;
    s.z_buffer = true;
    s.linear_filters = true;
    s.light_direction = Normalize({0.0F, -0.5F, 1.0F});
    s.light_range = 1000.0F;
    s.ambient = 0x333333;
    // A height of 0 or less falls back to a square aspect, which avoids a division by 0; 800 x 600
    // gives about 1.33.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0F;
    s.projection = PerspectiveFov(3.14159265F / 4.0F, aspect, 0.0265625F, 340.0F);
    s.view = LookAt({5.0F, 5.0F, -5.1F}, {0.0F, 0.0F, 0.0F}, {0.0F, 1.0F, 0.0F});
    s.world = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return s;
}

// Changes only the states named here. The matrices, the light's direction and range and the
// dithering stay as SetUp left them, while the ambient colour differs from SetUp's.
void Direct3DRenderStates::ApplyReset()
{
    this->lighting = true;
    this->ambient = 0x55555555;
    this->z_buffer = true;
    this->specular = true;
    this->linear_filters = true;
}

PictureStore& XDirect3DDevice::Pictures()
{
    // Built on first use and shared by every device of this class, so the pictures do not belong
    // to a single device object.
    static PictureStore store(Direct3DRules());
    return store;
}

// Prepared by taking what changed; mends the last frame where the device
// can.
class XDirect3DDevice::Frame : public Direct3DResource {
public:
    explicit Frame(XDirect3DDevice& x_device) : device(x_device) {}
    // The answer is kept for HasChanges because taking the changes uses them up; asking the device
    // a second time could miss them.
    void Prepare() override { this->changed = this->device.TakeFrameChanges(); }
    bool HasChanges() override { return this->changed; }
    bool MendsFrame() override { return this->device.mend; }
    // Revokes the permission to mend that Prepare may have given, so the next Draw goes through
    // all shown pictures.
    void DrawWhole() override { this->device.mend = false; }
    bool Draw() override { return this->device.DrawFrame(); }

private:
    XDirect3DDevice& device;
    bool changed = false;
};

XDirect3DDevice::XDirect3DDevice() : frame(std::make_unique<Frame>(*this))
{
    this->frame_key = Direct3DResourceManager::Acquire()->Register(this->frame.get());
}

XDirect3DDevice::~XDirect3DDevice()
{
    // The manager holds a plain pointer to the frame, so it is unregistered while the frame still
    // exists and before this device gives up its hold on the manager.
    Direct3DResourceManager::Get()->Unregister(this->frame_key);
    Direct3DResourceManager::Release();
    ReleaseEverything();
}

// The settings must be in place before the base class starts, since RendererPreference and
// MakeDevice read them. When loading fails they are dropped, and MakeDevice then refuses to run.
bool XDirect3DDevice::Init(host::WindowHandle x_window, bool flag)
{
    this->window = x_window;
    this->settings = std::make_unique<Direct3DSettings>();
    if (x_window != nullptr)
        this->settings->EnumerateAdapters();
    if (!this->settings->Load()) {
        this->settings.reset();
        return false;
    }
    return XGraphicDevice::Init(x_window, flag);
}

host::Renderer::Preference XDirect3DDevice::RendererPreference() const
{
    if (this->settings && this->settings->render_device == kSoftwareDevice)
        return host::Renderer::Preference::Software;
    return host::Renderer::Preference::Accelerated;
}

void XDirect3DDevice::ReleasingRenderer()
{
    Direct3DTexture::DropAllVideo();
}

// Returns 0 on success and a negative status otherwise. Only the accelerated type with a window
// gets a second attempt, and the render states are set only once a screen exists.
long XDirect3DDevice::MakeDevice(host::WindowHandle x_window, int32_t width, int32_t height, bool x_windowed)
{
    if (!this->settings)
        return kPointerFail;
    const int32_t type = this->settings->render_device;
    if (type != kAcceleratedDevice && type != kSoftwareDevice)
        return kPointerFail;
    if (SetUpScreen(x_window, width, height, x_windowed) < 0) {
        if (type != kAcceleratedDevice || x_window == nullptr)
            return kPointerFail;
        // No accelerated renderer on this display: the software one draws
        // the same pictures. Said once, not at every restart.
        static bool told = false;
        if (!told)
            std::fprintf(stderr, "quellmark: no accelerated renderer; device 3 draws in software\n");
        told = true;
        // Changed before the second attempt so that RendererPreference now answers Software. It
        // stays that way, so later calls on these settings begin in software.
        this->settings->render_device = kSoftwareDevice;
        if (SetUpScreen(x_window, width, height, x_windowed) < 0)
            return kPointerFail;
    }
    this->states = Direct3DRenderStates::SetUp(width, height);
    return 0;
}

long XDirect3DDevice::SetFullscreenMode(host::WindowHandle x_window, int32_t width, int32_t height, int32_t, int32_t,
                                        int32_t)
{
    return MakeDevice(x_window, width, height, false);
}

long XDirect3DDevice::SetWindowedMode(host::WindowHandle x_window, int32_t width, int32_t height, int32_t, int32_t)
{
    return MakeDevice(x_window, width, height, true);
}

host::Renderer* XDirect3DDevice::ReadyRenderer()
{
    host::Renderer* target = GetRenderer();
    if (target == nullptr || GetBackBuffer() == nullptr)
        return nullptr;
    if (target->IsLost()) {
        // The reset: a new renderer, the reset states, and every texture
        // uploaded again from its level 0 on its next use.
        NotifyDisplayReset();
        this->states.ApplyReset();
        // The flip that meets a lost renderer draws nothing and reports failure; the next one asks
        // for the renderer again.
        return nullptr;
    }
    return target;
}

bool XDirect3DDevice::DrawFrame()
{
    host::Renderer* target = GetRenderer();
    if (target == nullptr)
        return false;
    bool drawn = true;
    if (XDirect3DQuad* back = this->mend ? BackBufferQuad() : nullptr) {
        host::Texture* video = back->GetTexture()->Video(*target);
        drawn = video != nullptr;
        // Source and target positions are the same, so a rectangle is copied to its own place on
        // the screen. The first failure stops the copying.
        for (const host::Rect& r : this->unshown)
            drawn = drawn && target->Draw(*video, r.x, r.y, r.w, r.h, r.x, r.y);
    } else {
        for (const auto& [id, quad] : XDirect3DQuad::Textured()) {
            const PictureRecord* record = Pictures().Find(id);
            // The back-buffer picture is the screen: the desktop's canvas
            // hides it like every canvas picture, yet it is always shown.
            if (record == nullptr || (!record->visible && !record->back_buffer))
                continue;
            host::Texture* video = quad->GetTexture()->Video(*target);
            // The draw stands before the old result in the condition, so one failed picture marks
            // the frame as failed without keeping the later ones from being drawn.
            drawn = video != nullptr && quad->Vertices().Draw(*target, *video) && drawn;
        }
    }
    this->unshown.clear();
    this->mend = false;
    const auto& textured = XDirect3DQuad::Textured();
    // Set only after a complete draw with a single textured picture. After a failure it is null,
    // so the next frame is drawn whole even though the unshown rectangles have been cleared.
    this->screen_of = drawn && textured.size() == 1 ? textured.begin()->second : nullptr;
    if (keep_drawn_frames)
        this->drawn_frame = target->ReadFrame();
    return drawn;
}

XDirect3DQuad* XDirect3DDevice::BackBufferQuad()
{
    // The store keeps one back-buffer picture; the last in id order wins.
    XDirect3DQuad* back = nullptr;
    for (const auto& [id, quad] : XDirect3DQuad::Textured()) {
        const PictureRecord* record = Pictures().Find(id);
        if (record != nullptr && record->back_buffer)
            back = quad;
    }
    return back;
}

// Mending copies rectangles without moving or scaling them, so the back-buffer quad must be the
// only textured one and match the target edge for edge.
bool XDirect3DDevice::OnlyBackBufferDrawn(const XDirect3DQuad& back, const host::Renderer& target) const
{
    const XDirect3DVertexQuad& v = back.Vertices();
    return XDirect3DQuad::Textured().size() == 1 && v.Left() == 0 && v.Top() == 0 && v.Right() == target.Width() &&
           v.Bottom() == target.Height();
}

bool XDirect3DDevice::TakeFrameChanges()
{
    this->mend = false;
    std::vector<host::Rect> drawn;
    const bool written = Pictures().TakeBackBufferDamage(drawn);
    host::Surface* back = GetBackBuffer();
    host::Renderer* target = GetRenderer();
    XDirect3DQuad* back_quad = BackBufferQuad();
    Direct3DTexture* texture = back_quad != nullptr ? back_quad->GetTexture() : nullptr;
    // With one of these absent there is nothing to compare, so the frame counts as changed and is
    // drawn whole.
    if (back == nullptr || texture == nullptr || target == nullptr)
        return true;
    const host::Rect whole{0, 0, back->Width(), back->Height()};
    if (!this->uploaded || this->uploaded->Width() != whole.w || this->uploaded->Height() != whole.h ||
        !texture->IsCurrentOn(*target)) {
        // The texture goes up whole; the copy starts again from it.
        this->uploaded = host::FramePresenter::Offscreen(whole.w, whole.h);
        if (this->uploaded)
            this->uploaded->Present(*back, {whole});
        texture->MarkChanged();
        this->unshown.clear();
        this->screen_of = nullptr;
        return true;
    }
    std::vector<host::Rect> changed;
    if (written) {
        // Drawn but unchanged pixels (a repaint of the same picture) stay.
        changed = this->uploaded->ChangedRects(*back, drawn);
        this->uploaded->Present(*back, changed);
        texture->MarkChanged(changed);
        // Added to the list, not put in its place: rectangles from an earlier call that no draw
        // followed still have to reach the screen.
        this->unshown.insert(this->unshown.end(), changed.begin(), changed.end());
    }
    const bool refresh = target->NeedsRefresh();
    // Other pictures with a texture (sprites) are drawn again every frame,
    // as is the first frame after them.
    const bool alone = this->screen_of == back_quad && XDirect3DQuad::Textured().size() == 1;
    // Mending also needs a renderer that keeps its last frame and asks for no refresh, because
    // everything outside the unshown rectangles is left as it stands.
    this->mend = alone && !refresh && target->KeepsFrame() && OnlyBackBufferDrawn(*back_quad, *target);
    // A lone back-buffer picture with no changed pixel and no refresh due gives false; with a
    // sprite beside it the answer is true on every frame.
    return !changed.empty() || refresh || !alone;
}

void XDirect3DDevice::KeepDrawnFrames(bool keep)
{
    keep_drawn_frames = keep;
}

// False covers a renderer that is absent, one that was lost and has just been reset, and a render
// that failed.
bool XDirect3DDevice::Flip()
{
    host::Renderer* target = ReadyRenderer();
    return target != nullptr && Direct3DResourceManager::Get()->Render(target);
}
