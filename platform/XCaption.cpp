/*
 * Turns a caption's text into a canvas and renders it again when text, font or style changes.
 * SetText, UpdateFont and SetStyle store the new value, set the rebuild flag and call ReCreate,
 * which picks the render by style; SetText leaves this to Update while the caption is marked
 * changed. The plain render takes the text through the glyph set into a strip and through the
 * painter into the canvas. The drop-down render makes one entry per character and starts a timer,
 * whose ticks move the entries and redraw the canvas until they rest.
 */
#include "platform/XCaption.h"

#include "platform/CanvasOwner.h"
#include "platform/GlyphEntry.h"
#include "platform/GlyphSet.h"
#include "platform/XCanvas.h"
#include "platform/XFont.h"
#include "platform/XTextPainter.h"
#include "platform/XTimerManager.h"

namespace {

uint8_t glyph_cache_enabled = 1;

constexpr int32_t kDropDownPeriod = 20;

// Asked anew for each moving character on each tick, so a changed step count takes effect in the
// middle of a slide.
int32_t StepCount()
{
    return XTimerManager::GetStepCount();
}

} // namespace

XCaption::XCaption(XFont* x_font, int32_t x_left, int32_t x_top, int32_t x_z_order, std::string x_text)
    : font(x_font), painter(std::make_unique<XTextPainter>()), text(std::move(x_text)), left(x_left), top(x_top),
      z_order(x_z_order)
{
    // Style starts at 0, so this goes straight to the plain render, which yields no canvas unless
    // the painter already exists.
    ReCreateObject();
}

XCaption::~XCaption()
{
    ReleaseCanvases();
    XTimerManager::KillAllByTarget(this);
}

void XCaption::SetGlyphCacheEnabled(bool enabled)
{
    glyph_cache_enabled = enabled ? 1 : 0;
}

// Does nothing unless a rebuild is pending, and leaves the flag set: Update and ClearChanged reset
// it. A style other than 0 or 1 renders nothing, and the result is still true.
bool XCaption::ReCreate()
{
    if (this->rebuild == 1) {
        if (this->style == 0)
            ReCreateObject();
        else if (this->style == 1)
            ReCreateDropDown();
    }
    return true;
}

// While the mark is set SetText only stores, so several text changes before Update cost one
// render.
bool XCaption::MarkChanged(bool rebuild_too)
{
    this->changed = 1;
    if (rebuild_too)
        this->rebuild = 1;
    return true;
}

bool XCaption::Update()
{
    if (this->changed == 1)
        ReCreate();
    this->changed = 0;
    this->rebuild = 0;
    return true;
}

// Drops a pending rebuild without rendering, so a text stored while the caption was marked stays
// off the canvas until a later rebuild.
bool XCaption::ClearChanged()
{
    this->changed = 0;
    this->rebuild = 0;
    return true;
}

bool XCaption::IsChanged()
{
    return this->changed != 0;
}

void XCaption::SetText(std::string x_text)
{
    if (x_text == this->text)
        return;
    this->text = std::move(x_text);
    this->rebuild = 1;
    if (this->changed == 0)
        ReCreate();
}

// Renders at once even while the caption is marked changed. The mark lives in the font, so once it
// is cleared here another caption given the same font sees no change.
void XCaption::UpdateFont(XFont* x_font)
{
    if (x_font == nullptr || !x_font->IsChanged())
        return;
    this->font = x_font;
    this->rebuild = 1;
    ReCreate();
    x_font->SetChanged(false);
}

void XCaption::SetStyle(int32_t x_style)
{
    if (x_style == this->style)
        return;
    // Set before the rebuild, so IsAnimating already answers true between SetStyle and the first
    // tick.
    if (x_style == 1)
        this->animating = 1;
    this->style = x_style;
    this->rebuild = 1;
    ReCreate();
}

void XCaption::SetLeft(int32_t x_left)
{
    if (x_left >= 0 && x_left != this->left)
        this->left = x_left;
}

ContentRows XCaption::GetLetterRows() const
{
    return GlyphSet::LetterRowsOf(this->font);
}

void XCaption::ReleaseCanvases()
{
    this->entries.reset();
    this->strip.reset();
    this->canvas.reset();
}

void XCaption::ReCreateObject()
{
    if (this->font != nullptr) {
        // The glyph set is handed only the font, so the text to draw travels inside it.
        this->font->SetText(this->text);
        // Returning before ReleaseCanvases keeps the previous canvas and measures when the size is
        // negative.
        if (this->font->GetSize() < 0)
            return;
    } else {
        RaiseError("\\XCaption::font_info", "\\FontInfo*", "\\void XCaption::ReCreateObject()", "Ptr is null!!!");
    }
    ReleaseCanvases();
    this->font->SetText(this->text);
    this->strip.reset(GlyphSet::GetTextCanvas(this->font));
    if (this->painter)
        this->canvas.reset(
            this->painter->Paint(this->font->GetTexture().empty() ? 0 : 1, this->font, this->strip.get()));
    if (this->canvas) {
        this->canvas->SetLeft(this->left);
        this->canvas->SetTop(this->top);
        this->canvas->SetZOrder(this->z_order);
        this->canvas->SetVisible(false);
        if (this->font->IsTransparent())
            this->canvas->SetColorKey(this->font->GetTransparentColor());
        if (this->canvas->GetWidth() >= 0 && this->canvas->GetWidth() != this->width)
            this->width = this->canvas->GetWidth();
        if (this->canvas->GetHeight() >= 0 && this->canvas->GetHeight() != this->height)
            this->height = this->canvas->GetHeight();
    } else {
        // Without a canvas the old measures would describe a text that is gone.
        this->width = 0;
        this->height = 0;
    }
    this->strip.reset();
}

void XCaption::ReCreateDropDown()
{
    if (!this->entries)
        this->entries = std::make_unique<std::map<int32_t, std::unique_ptr<GlyphEntry>>>();
    else
        this->entries->clear();
    int32_t total_width = 0, greatest_height = 0;
    for (char c : this->text) {
        if (c == '\0')
            continue;
        auto entry = std::make_unique<GlyphEntry>(std::string(1, c), this->font);
        if (XCanvas* glyph = entry->GetCanvas()) {
            if (glyph->GetWidth() != 0 || glyph->GetHeight() != 0) {
                total_width += glyph->GetWidth();
                greatest_height = std::max(greatest_height, glyph->GetHeight());
            }
        }
        // Keys run 1, 2, 3 in text order, so walking the map goes from left to right and a
        // repeated character has its own entry.
        const int32_t key = static_cast<int32_t>(this->entries->size()) + 1;
        (*this->entries)[key] = std::move(entry);
    }
    int32_t x = 0;
    bool above = true;
    for (auto& [key, entry] : *this->entries) {
        entry->SetRemaining(greatest_height);
        if (XCanvas* glyph = entry->GetCanvas()) {
            // With widths 6, 4 and 5 and a greatest height of 10, the lefts become 0, 6 and 10 and
            // the tops -10, 10 and -10, each 10 rows away from row 0.
            glyph->SetTop(above ? -greatest_height : greatest_height);
            glyph->SetLeft(x);
            above = !above;
            x += glyph->GetWidth();
        }
    }
    this->canvas = std::make_unique<XCanvas>();
    this->canvas->Create(total_width, greatest_height, false);
    XTimerManager::StartTimer(this, kDropDownPeriod, true, true, true);
}

void XCaption::OnTimer()
{
    if (this->canvas)
        this->canvas->Fill(0);
    this->animating = 1;
    bool done = false, drawing = false, above = true;
    if (!this->entries || this->entries->empty())
        return;
    for (auto& [key, entry] : *this->entries) {
        XCanvas* glyph = entry->GetCanvas();
        const bool from_above = above;
        if (entry->GetRemaining() <= 0) {
            done = true;
        } else if (glyph != nullptr) {
            const int32_t s = StepCount();
            // The last step is cut to what remains, so a character stops exactly on row 0: from
            // -10 with a step of 4 it goes to -6, -2 and 0.
            const int32_t distance = entry->GetRemaining() >= s ? s : entry->GetRemaining();
            glyph->SetTop(glyph->GetTop() + (from_above ? distance : -distance));
            entry->SetRemaining(entry->GetRemaining() - distance);
            drawing = true;
        }
        // The side alternates only past entries that have a canvas, just as in ReCreateDropDown;
        // otherwise a character could move away from its row.
        if (glyph != nullptr)
            above = !above;
        // Without an owner the characters still move and come to rest, but none is drawn until the
        // closing pass.
        if (drawing && this->canvas && glyph != nullptr && this->owner != nullptr)
            DrawEntry(*entry, from_above);
    }
    if (done) {
        // The step that finds the characters at rest leaves the whole text
        // drawn, so a later repaint of the owner still shows it.
        if (this->canvas) {
            for (auto& [key, entry] : *this->entries) {
                if (XCanvas* glyph = entry->GetCanvas())
                    this->canvas->Draw(glyph, glyph->GetLeft(), std::max(glyph->GetTop(), 0));
            }
        }
        this->animating = 0;
        XTimerManager::KillByTarget(this);
    }
}

// Draws the part of a moving character that lies inside the caption, then
// repaints the owner.
void XCaption::DrawEntry(const GlyphEntry& entry, bool from_above)
{
    XCanvas* glyph = entry.GetCanvas();
    const int32_t gl = glyph->GetLeft(), gt = glyph->GetTop();
    const int client[4] = {0, 0, this->canvas->GetWidth(), this->canvas->GetHeight()};
    const int item[4] = {gl, gt, gl + glyph->GetWidth(), gt + glyph->GetHeight()};
    // A null part leaves the canvas as it is, yet the owner is still repainted.
    if (const int* part = this->owner->VisiblePartOf(client, item)) {
        int source_left = std::max(part[0], 0), source_top = std::max(part[1], 0);
        int visible_width = part[2], visible_height = part[3];
        if (source_left > visible_width)
            source_left = 0;
        if (source_top > visible_height) {
            source_top -= visible_height;
            visible_height = glyph->GetHeight();
        } else if (from_above) {
            source_top = 0;
            visible_height = glyph->GetHeight();
        }
        this->canvas->DrawRect(glyph, gl, gt < 0 ? 0 : gt, source_left, source_top, visible_width, visible_height);
    }
    this->owner->PaintOwner();
}
