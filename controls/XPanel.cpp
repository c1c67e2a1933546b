/*
 * Draws a panel in two layers: a background kept as a copy in paint_cache, and the children on
 * top. Setters that alter the background store the value and drop the copy, and the next Paint
 * either renders it again or copies it back. MarkChanged suspends Paint until Update or
 * ClearChanged. The copy must never contain children, so it is taken before they are drawn.
 */
#include "controls/XPanel.h"

#include "controls/ControlSupport.h"
#include "controls/DefaultFont.h"
#include "controls/base/Composition.h"
#include "controls/base/XProperty.h"
#include "platform/XCanvas.h"

XPanel::XPanel(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed)
    : XCustomPanel(x_owner, x_z_order, x_left, x_top, x_width, x_height)
{
    this->created = false;
    this->changed = x_changed;
    SetCurrentColor(0xC8D0D4);
    XControl::SetTransparent(false);
    for (XProperty* property = NextProperty(true); property; property = NextProperty(false))
        property->SetOwner(this);
    controls::SetDefaultFont(GetFont(), 0xFFFFFF, "Test");
    SetType(5);
    XControl::SetVisible(true);
    XWinControl::SetBevelOuter(2);
    XWinControl::SetBevelInner(0);
    XWinControl::SetBevelWidth(1);
    XWinControl::SetBorderWidth(0);
    // The lock is lifted so that the constructor's size can be stored, then put back to what it
    // was.
    bool locked = IsSizeLocked();
    SetSizeLocked(false);
    XControl::SetWidth(x_width);
    XControl::SetHeight(x_height);
    SetSizeLocked(locked);
    SetCurrentColor(0xC8D0D4);
    this->created = true;
    // Draws nothing when x_changed is true; the first Update does it then.
    XPanel::Paint();
}

XPanel::~XPanel() = default;

bool XPanel::MarkChanged(bool x_deferred)
{
    this->changed = true;
    return x_deferred;
}

bool XPanel::Update()
{
    this->changed = false;
    // Dropped so that changes made during the batch reach the background, which would otherwise be
    // copied back as it was.
    DropPaintCache();
    XPanel::Paint();
    return true;
}

bool XPanel::ClearChanged()
{
    this->changed = false;
    return true;
}

void XPanel::DropPaintCache()
{
    this->paint_cache.reset();
}

void XPanel::SetColor(Colour x_color)
{
    XControl::SetColor(x_color);
    // Dropped before Paint, or the old colour would be copied back.
    DropPaintCache();
    XPanel::Paint();
}

void XPanel::SetSelectedColor(Colour x_color)
{
    XControl::SetSelectedColor(x_color);
    DropPaintCache();
    XPanel::Paint();
}

void XPanel::SetPushedColor(Colour x_color)
{
    XControl::SetPushedColor(x_color);
    DropPaintCache();
    XPanel::Paint();
}

void XPanel::SetVisible(bool x_visible)
{
    XControl::SetVisible(x_visible);
    // The children follow before the panel paints, as Paint draws them too. The cache stays, since
    // the background itself is the same.
    SyncChildVisibility(this);
    XPanel::Paint();
}

void XPanel::SetTexture(std::string x_file)
{
    DropPaintCache();
    XControl::SetTexture(x_file);
    XPanel::Paint();
}

void XPanel::SetTransparentColor(Colour x_color)
{
    // An equal value returns early and so spares the cache and a repaint.
    if (x_color == GetTransparentColor())
        return;
    XControl::SetTransparentColor(x_color);
    DropPaintCache();
    XPanel::Paint();
}

void XPanel::SetTransparent(bool x_transparent)
{
    if (x_transparent == IsTransparent())
        return;
    XControl::SetTransparent(x_transparent);
    DropPaintCache();
    XPanel::Paint();
}

#define QM_PANEL_BEVEL_SETTER(Name, Base)                                                                              \
    void XPanel::Name(int x_value)                                                                                     \
    {                                                                                                                  \
        Base::Name(x_value);                                                                                           \
        DropPaintCache();                                                                                              \
    }
// Unlike the colour setters, these do not call Paint themselves, so several bevel changes in a row
// can share one rendering at the next Paint.
QM_PANEL_BEVEL_SETTER(SetBevelInner, XWinControl)
QM_PANEL_BEVEL_SETTER(SetBevelOuter, XWinControl)
QM_PANEL_BEVEL_SETTER(SetBevelWidth, XWinControl)
QM_PANEL_BEVEL_SETTER(SetBorderWidth, XWinControl)
QM_PANEL_BEVEL_SETTER(SetOuterUpColor, XWinControl)
QM_PANEL_BEVEL_SETTER(SetOuterDownColor, XWinControl)
QM_PANEL_BEVEL_SETTER(SetInnerUpColor, XWinControl)
QM_PANEL_BEVEL_SETTER(SetInnerDownColor, XWinControl)
QM_PANEL_BEVEL_SETTER(SetFrameGapLeft, XControl)
QM_PANEL_BEVEL_SETTER(SetFrameGapRight, XControl)
#undef QM_PANEL_BEVEL_SETTER

void XPanel::Paint()
{
    XControl::Invalidate(true);
    if (this->changed)
        return;
    // Limited to where the children changed while the kept background
    // stays; unchanged, the canvas takes no writes.
    XCanvas* target = GetCanvas();
    // True only when the copy fits the canvas. A 200 by 30 copy on a 200 by 30 canvas is kept;
    // once the canvas is 220 by 30 this is false, the record gets no background, and
    // PaintCachedBackground renders a new one.
    const bool kept = this->paint_cache && target && target->GetWidth() == this->paint_cache->GetWidth() &&
                      target->GetHeight() == this->paint_cache->GetHeight();
    Composition& record = Composer();
    // Begin and End must enclose both the background and the children, so nothing may return
    // between them.
    record.Begin(this, {{kept ? this->paint_cache.get() : nullptr, 0, 0}}, kept);
    PaintCachedBackground();
    DrawChildren(this);
    record.End(this);
    if (GetRedrawParent() && GetOwner())
        GetOwner()->Paint();
}

void XPanel::RenderBackground()
{
    PaintBackground();
    SetBevelRepaint(true);
    OnPaint();
    XCanvas* target = GetCanvas();
    if (!target)
        return;
    // Copied after OnPaint, so that the bevels are in it. If Create fails, paint_cache stays
    // empty, as both callers come here without one, and the next Paint renders again.
    auto cache = std::make_unique<XCanvas>();
    if (cache->Create(target->GetWidth(), target->GetHeight(), false)) {
        cache->Draw(target, 0, 0);
        this->paint_cache = std::move(cache);
    }
}

void XPanel::PaintCachedBackground()
{
    XCanvas* target = GetCanvas();
    if (!this->paint_cache) {
        RenderBackground();
        return;
    }
    // Without a canvas there is nothing to copy to; the cache is kept for later.
    if (!target)
        return;
    if (target->GetWidth() == this->paint_cache->GetWidth() && target->GetHeight() == this->paint_cache->GetHeight()) {
        target->Draw(this->paint_cache.get(), 0, 0);
        return;
    }
    // The size no longer fits, so the old copy goes before a new one is made.
    DropPaintCache();
    RenderBackground();
}
