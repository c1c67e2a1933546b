/*
 * Draws one entry of an item list into its own canvas, in a normal, selected or pushed state that
 * picks caption, picture, texture and colour by one shared index. Setters store a value, drop the
 * cached state images where needed and call Refresh, which makes missing captions, renders, and
 * may have the owning XListItems arrange the item. Refresh does nothing while changes are pending
 * or a draw-item handler runs; Update clears the pending flag and refreshes. Render sizes the
 * item, paints its layers and, with double buffering, keeps a copy per state. ExchangeProperty
 * maps the XLI_ records to setters and fields.
 */
#include "controls/XListItem.h"

#include <algorithm>

#include "controls/ControlSupport.h"
#include "controls/XListItems.h"
#include "controls/base/PropertyText.h"
#include "controls/base/XControl.h"
#include "controls/base/XProperty.h"
#include "controls/base/XWinControl.h"
#include "core/PathNames.h"
#include "platform/AlignmentBox.h"
#include "platform/XCanvas.h"
#include "platform/XCaption.h"
#include "platform/XFont.h"
#include "platform/XPicture.h"
#include "core/NumberText.h"

namespace {

// Shared by all items and read only by the constructor: changing a default affects items created
// later, while existing ones keep the copies they took.
int default_color = 0xFFFFFF;
int default_selected_color = 0xFFE0C1;
int default_pushed_color = 0x7DDCFF;

constexpr int separator_color = 0xA2A5A6;
constexpr int separator_size = 5;

// The XLI_ records in field order; XLI_Popup is registered last.
enum Record {
    // These values index both the records table and the properties vector, so the orders must
    // match. The eight r_tex_ entries must also stay adjacent, since ExchangeProperty subtracts
    // r_tex_up_left to index border_texture_names.
    r_key,
    r_caption,
    r_border_left,
    r_border_top,
    r_border_right,
    r_border_bottom,
    r_bevel_inner,
    r_bevel_outer,
    r_bevel_width,
    r_border_width,
    r_outer_up,
    r_outer_down,
    r_inner_up,
    r_inner_down,
    r_caption_align,
    r_color,
    r_selected_color,
    r_pushed_color,
    r_auto_size,
    r_auto_align,
    r_enabled,
    r_height,
    r_width,
    r_picture,
    r_selected_picture,
    r_pushed_picture,
    r_texture,
    r_selected_texture,
    r_pushed_texture,
    r_tex_up_left,
    r_tex_up,
    r_tex_up_right,
    r_tex_left,
    r_tex_right,
    r_tex_down_left,
    r_tex_down,
    r_tex_down_right,
    r_selected,
    r_pushed,
    r_max_dim,
    r_align_by_border,
    r_popup,
    r_width_directly,
    r_height_directly,
    r_count
};

struct RecordInfo {
    const char* name;
    const char* type;
};

// Needs one entry per Record value, in the same order. An enum value added without an entry here
// would leave a null name at the end, and FindRecord compares the names with a std::string, which
// must not be given null.
constexpr RecordInfo records[r_count] = {
    {"XLI_Key", "xdtInteger"},
    {"XLI_Caption", "xdtString"},
    {"XLI_IsDrawBorderLeft", "xdtBoolean"},
    {"XLI_IsDrawBorderTop", "xdtBoolean"},
    {"XLI_IsDrawBorderRight", "xdtBoolean"},
    {"XLI_IsDrawBorderBottom", "xdtBoolean"},
    {"XLI_BevelInner", "xdtEnum"},
    {"XLI_BevelOuter", "xdtEnum"},
    {"XLI_BevelWidth", "xdtInteger"},
    {"XLI_BorderWidth", "xdtInteger"},
    {"XLI_OuterUpColor", "xdtInteger"},
    {"XLI_OuterDownColor", "xdtInteger"},
    {"XLI_InnerUpColor", "xdtInteger"},
    {"XLI_InnerDownColor", "xdtInteger"},
    {"XLI_CaptionAlign", "xdtEnum"},
    {"XLI_Color", "xdtInteger"},
    {"XLI_SelectedColor", "xdtInteger"},
    {"XLI_PushedColor", "xdtInteger"},
    {"XLI_AutoSize", "xdtBoolean"},
    {"XLI_AutoAlign", "xdtBoolean"},
    {"XLI_Enabled", "xdtBoolean"},
    {"XLI_Height", "xdtInteger"},
    {"XLI_Width", "xdtInteger"},
    {"XLI_Picture", "xdtString"},
    {"XLI_SelectedPicture", "xdtString"},
    {"XLI_PushedPicture", "xdtString"},
    {"XLI_Texture", "xdtString"},
    {"XLI_SelectedTexture", "xdtString"},
    {"XLI_PushedTexture", "xdtString"},
    {"XLI_TextureUpLeft", "xdtString"},
    {"XLI_TextureUp", "xdtString"},
    {"XLI_TextureUpRight", "xdtString"},
    {"XLI_TextureLeft", "xdtString"},
    {"XLI_TextureRight", "xdtString"},
    {"XLI_TextureDownLeft", "xdtString"},
    {"XLI_TextureDown", "xdtString"},
    {"XLI_TextureDownRight", "xdtString"},
    {"XLI_Selected", "xdtBoolean"},
    {"XLI_Pushed", "xdtBoolean"},
    {"XLI_IsMaxDimOnSet", "xdtBoolean"},
    {"XLI_IsAlignByBorder", "xdtBoolean"},
    {"XLI_Popup", "xdtBoolean"},
    {"XLI_IsWidthDirectly", "xdtBoolean"},
    {"XLI_IsHeightDirectly", "xdtBoolean"},
};

int FindRecord(const std::string& x_name)
{
    for (int i = 0; i < r_count; ++i)
        if (x_name == records[i].name)
            return i;
    return -1;
}

} // namespace

XListItem::XListItem(XListItems* x_owner, bool x_double_buffer)
    : color(default_color), selected_color(default_selected_color), pushed_color(default_pushed_color),
      double_buffer(x_double_buffer), items(x_owner)
{
    // Every slot must be filled, as the file setters, the content size methods and the text
    // placement in Render dereference these pointers with no null check.
    for (auto& picture : this->pictures)
        picture = std::make_unique<XPicture>();
    for (auto& texture : this->textures)
        texture = std::make_unique<XPicture>();
    this->canvas = std::make_unique<XCanvas>();
    RegisterProperties();
}

XListItem::~XListItem()
{
    // The item list must still exist here, because the control is reached through it. Properties
    // registered with a control are deleted through that control; without one they were never
    // registered, and the item deletes them itself.
    XControl* control = OwnerControl();
    for (XProperty* property : this->properties)
        if (control)
            control->DeleteProperty(property);
        else
            delete property;
    this->properties.clear();
}

XControl* XListItem::OwnerControl() const
{
    return this->items ? this->items->GetOwner() : nullptr;
}

void XListItem::RegisterProperties()
{
    XControl* control = OwnerControl();
    this->properties.assign(r_count, nullptr);
    for (int i = 0; i < r_count; ++i)
        this->properties[i] = new XProperty(control, records[i].type, records[i].name, "", "");
    auto add = [&](int x_index) {
        XProperty* property = this->properties[x_index];
        property->SetTable(this);
        property->SetPublished(false);
        if (control)
            control->AddProperty(property);
    };
    for (int i = 0; i < r_count; ++i)
        if (i != r_popup)
            add(i);
    add(r_popup);
}

void XListItem::SetDefaultColor(int x_color)
{
    default_color = x_color;
}
void XListItem::SetDefaultSelectedColor(int x_color)
{
    default_selected_color = x_color;
}
void XListItem::SetDefaultPushedColor(int x_color)
{
    default_pushed_color = x_color;
}

// While changed is set the setters still store their values, but Refresh returns early, so a run
// of changes costs no rendering until Update comes. ClearChanged drops the flags without
// rendering.
bool XListItem::MarkChanged(bool x_deferred)
{
    this->changed = true;
    this->deferred = x_deferred;
    return x_deferred;
}

bool XListItem::ClearChanged()
{
    this->changed = false;
    this->deferred = false;
    return true;
}

bool XListItem::Update()
{
    // Cleared first, since Refresh returns early while changed is set.
    this->changed = false;
    this->deferred = false;
    Refresh();
    return true;
}

// Passing the stored text back to SetCaption rebuilds the caption objects if they were released,
// for example by SetFonts; if the current state has its caption, that call returns at once. The
// list is arranged only when arrange_on_update is set, which SetSelected and SetPushed do for
// their own refresh.
void XListItem::Refresh()
{
    if (this->locked || this->changed)
        return;
    SetCaption(this->caption);
    Render();
    if (this->arrange_on_update && this->items)
        this->items->Arrange(this);
}

// Pushed wins over selected, so an item that is both draws as pushed. The result indexes captions,
// pictures, textures, state_canvases and cache_valid alike, so these must keep the same state
// order.
int XListItem::StateIndex() const
{
    if (this->pushed)
        return st_pushed;
    if (this->selected)
        return st_selected;
    return st_normal;
}

XCaption* XListItem::GetStateCaption()
{
    return this->captions[StateIndex()].get();
}
XPicture* XListItem::GetStatePicture()
{
    return this->pictures[StateIndex()].get();
}

void XListItem::SetCaption(std::string x_text)
{
    // Work goes on only when the text is new and not empty, or when the current state has no
    // caption object. Once that object exists, an empty string therefore leaves the old text in
    // place.
    XCaption* current = GetStateCaption();
    if (current && (x_text == this->caption || x_text.empty()))
        return;
    if (this->items) {
        this->fonts[0] = this->items->GetFont();
        this->fonts[1] = this->items->GetSelectedFont();
        this->fonts[2] = this->items->GetPushedFont();
    }
    ReleasePictures(true);
    for (int i = 0; i < 3; ++i) {
        XFont* font = this->items ? this->fonts[i] : nullptr;
        // Only a caption with text asks the glyph sets, as its render would.
        if (font && !x_text.empty())
            font = this->items->DrawingFont(i, font);
        if (font)
            font->SetText(x_text);
        this->captions[i] = std::make_unique<XCaption>(font, 0, 0, 0, x_text);
    }
    // The render in progress (a draw-item handler may call this) must not
    // keep naming a deleted caption.
    this->current_caption = GetStateCaption();
    // Stored before Refresh, which hands this field back to this method and then renders from it.
    // The captions exist by then, so the nested call returns at its first check and the recursion
    // ends.
    this->caption = x_text;
    // New text: no cached state image shows the old one.
    this->cache_valid = {false, false, false};
    Refresh();
}

void XListItem::SetFonts(XFont* x_normal, XFont* x_selected, XFont* x_pushed)
{
    this->fonts = {x_normal, x_selected, x_pushed};
    for (XFont* font : this->fonts)
        if (font)
            font->SetText(this->caption);
    // With the captions gone, the SetCaption call in Refresh finds none for the current state and
    // builds all three again; otherwise the unchanged text would make it return early.
    ReleasePictures(true);
    this->cache_valid = {false, false, false};
    Refresh();
}

void XListItem::SetSelected(bool x_selected)
{
    if (x_selected == this->selected)
        return;
    this->selected = x_selected;
    if (this->items)
        this->items->NoteSelected(this);
    // Refresh arranges the list only with arrange_on_update set, so it is forced on for this one
    // call and then restored. The list has already been told of the selection when Arrange runs.
    bool arrange = this->arrange_on_update;
    this->arrange_on_update = true;
    Refresh();
    this->arrange_on_update = arrange;
}

void XListItem::SetPushed(bool x_pushed)
{
    if (x_pushed == this->pushed)
        return;
    this->pushed = x_pushed;
    if (this->items)
        this->items->NotePushed(this);
    bool arrange = this->arrange_on_update;
    this->arrange_on_update = true;
    Refresh();
    this->arrange_on_update = arrange;
}

// Every re-applying setter drops the state caches: the cached images show
// what the item looked like before the change.
void XListItem::ReapplyChanged()
{
    this->cache_valid = {false, false, false};
    Refresh();
}

void XListItem::SetPicture(std::string x_path)
{
    this->picture_names[0] = x_path;
    this->pictures[0]->LoadFromFile(x_path);
    ReapplyChanged();
}

void XListItem::SetSelectedPicture(std::string x_path)
{
    this->picture_names[1] = x_path;
    this->pictures[1]->LoadFromFile(x_path);
    ReapplyChanged();
}

void XListItem::SetPushedPicture(std::string x_path)
{
    this->picture_names[2] = x_path;
    this->pictures[2]->LoadFromFile(x_path);
    ReapplyChanged();
}

void XListItem::SetTexture(std::string x_path)
{
    this->texture_names[0] = x_path;
    this->textures[0]->LoadFromFile(x_path);
    ReapplyChanged();
}

void XListItem::SetSelectedTexture(std::string x_path)
{
    this->texture_names[1] = x_path;
    this->textures[1]->LoadFromFile(x_path);
    ReapplyChanged();
}

void XListItem::SetPushedTexture(std::string x_path)
{
    this->texture_names[2] = x_path;
    this->textures[2]->LoadFromFile(x_path);
    ReapplyChanged();
}

#define QM_LIST_ITEM_SETTER(Name, field)                                                                               \
    void XListItem::Name(int x_value)                                                                                  \
    {                                                                                                                  \
        if (this->field == x_value)                                                                                    \
            return;                                                                                                    \
        this->field = x_value;                                                                                         \
        ReapplyChanged();                                                                                              \
    }
QM_LIST_ITEM_SETTER(SetCaptionAlign, caption_align)
QM_LIST_ITEM_SETTER(SetBevelInner, bevel_inner)
QM_LIST_ITEM_SETTER(SetBevelOuter, bevel_outer)
QM_LIST_ITEM_SETTER(SetBevelWidth, bevel_width)
QM_LIST_ITEM_SETTER(SetBorderWidth, border_width)
QM_LIST_ITEM_SETTER(SetOuterUpColor, outer_up_color)
QM_LIST_ITEM_SETTER(SetOuterDownColor, outer_down_color)
QM_LIST_ITEM_SETTER(SetInnerUpColor, inner_up_color)
QM_LIST_ITEM_SETTER(SetInnerDownColor, inner_down_color)
#undef QM_LIST_ITEM_SETTER

void XListItem::SetMaxDimOnSet(bool x_on)
{
    this->max_dim_on_set = x_on;
    ReapplyChanged();
}

void XListItem::SetAlignByBorder(bool x_on)
{
    this->align_by_border = x_on;
    ReapplyChanged();
}

void XListItem::SetAutoSize(bool x_on)
{
    if (x_on == this->auto_size)
        return;
    this->auto_size = x_on;
    InvalidateStateCanvases();
    Refresh();
}

// Stores x_width itself only when the item has a control and both auto_size and auto_align are
// off. With auto_align on, a vertical list (orientation 0) takes the control's width instead: in a
// control 200 wide, SetWidth(50) stores 200. The other cases with a control take the content
// width. Without a control the width changes only when auto_size is on and auto_align off, and
// then to the content width.
void XListItem::SetWidth(int x_width)
{
    if (x_width == this->width)
        return;
    XControl* control = OwnerControl();
    int value = this->width;
    bool vertical = this->items && this->items->GetOrientation() == 0;
    if (this->auto_size) {
        if (!this->auto_align)
            value = GetContentWidth();
        else if (control)
            value = vertical ? control->GetWidth() : GetContentWidth();
    } else if (control) {
        value = !this->auto_align ? x_width : vertical ? control->GetWidth() : GetContentWidth();
    }
    this->width = value;
    this->width_directly = false;
    InvalidateStateCanvases();
    Refresh();
}

// Mirrors SetWidth with the axes swapped: auto_align takes the control's height in a horizontal
// list and the content height in a vertical one.
void XListItem::SetHeight(int x_height)
{
    if (x_height == this->height)
        return;
    XControl* control = OwnerControl();
    int value = this->height;
    bool horizontal = this->items && this->items->GetOrientation() != 0;
    if (this->auto_size) {
        if (!this->auto_align)
            value = GetContentHeight();
        else if (control)
            value = horizontal ? control->GetHeight() : GetContentHeight();
    } else if (control) {
        value = !this->auto_align ? x_height : horizontal ? control->GetHeight() : GetContentHeight();
    }
    this->height = value;
    this->height_directly = false;
    InvalidateStateCanvases();
    Refresh();
}

// Skips the auto_size and auto_align rules: with the flag set, Render starts from this height
// instead of asking CalculateHeight. A later SetHeight with a different value clears the flag
// again.
void XListItem::SetHeightDirectly(int x_height)
{
    this->height = x_height;
    this->height_directly = true;
    InvalidateStateCanvases();
    Refresh();
}

void XListItem::SetTabItem(bool x_on)
{
    if (x_on == this->tab_item)
        return;
    this->tab_item = x_on;
    Refresh();
}

// Blanks the cached images but keeps their canvases for reuse, whereas ReleaseStateCanvases frees
// them. The valid flags, not the pixels, decide whether DrawCachedState uses an image.
void XListItem::InvalidateStateCanvases()
{
    this->cache_valid = {false, false, false};
    for (auto& cached : this->state_canvases)
        if (cached)
            cached->Fill(0);
}

void XListItem::ReleaseStateCanvases(bool x_also_captions)
{
    for (auto& cached : this->state_canvases)
        cached.reset();
    this->cache_valid = {false, false, false};
    if (x_also_captions)
        ReleasePictures(true);
}

// Frees the caption objects, not the pictures, which stay loaded. current_caption refers to one of
// the freed objects, so it has to be cleared with them.
void XListItem::ReleasePictures(bool x_release)
{
    if (!x_release)
        return;
    for (auto& caption_object : this->captions)
        caption_object.reset();
    this->current_caption = nullptr;
}

// Takes the largest height over all three states, so a change of state alone does not resize the
// item. A picture 16 high with a caption 12 high gives 28, or 16 when max_dim_on_set is on; if one
// of the two is missing, the other's height counts alone. A "-" caption is a separator of fixed
// height.
int XListItem::GetContentHeight()
{
    if (this->caption == "-")
        return separator_size;
    int c = 0;
    int p = 0;
    for (auto& caption_object : this->captions)
        if (caption_object)
            c = std::max(c, caption_object->GetHeight());
    for (auto& picture : this->pictures)
        p = std::max(p, picture->GetHeight());
    if (p == 0)
        return c;
    if (c != 0 && !this->max_dim_on_set)
        return p + c;
    return std::max(p, c);
}

// Follows the same rule across: a picture 16 wide and text 40 wide give 56, or 40 with
// max_dim_on_set. Here it is the "|" separator that has the fixed size.
int XListItem::GetContentWidth()
{
    if (this->caption == "|")
        return separator_size;
    int c = 0;
    int p = 0;
    for (auto& caption_object : this->captions)
        if (caption_object)
            c = std::max(c, caption_object->GetWidth());
    for (auto& picture : this->pictures)
        p = std::max(p, picture->GetWidth());
    if (p == 0)
        return c;
    if (c != 0 && !this->max_dim_on_set)
        return p + c;
    return std::max(p, c);
}

// Applies the rules of SetWidth for Render without storing anything. An item with a control and
// both auto flags off keeps its present width; an item without a control gets its content width.
int XListItem::CalculateWidth()
{
    XControl* control = OwnerControl();
    bool vertical = this->items && this->items->GetOrientation() == 0;
    if (!control)
        return GetContentWidth();
    if (this->auto_size)
        return !this->auto_align ? GetContentWidth() : vertical ? control->GetWidth() : GetContentWidth();
    return !this->auto_align ? this->width : vertical ? control->GetWidth() : GetContentWidth();
}

int XListItem::CalculateHeight()
{
    XControl* control = OwnerControl();
    bool horizontal = this->items && this->items->GetOrientation() != 0;
    if (!control)
        return GetContentHeight();
    if (this->auto_size)
        return !this->auto_align ? GetContentHeight() : horizontal ? control->GetHeight() : GetContentHeight();
    return !this->auto_align ? this->height : horizontal ? control->GetHeight() : GetContentHeight();
}

// False means there is no usable image, and Render then draws in full. The image goes onto the
// existing canvas without a Create call, so cached images must be invalidated whenever the item's
// size changes, as SetWidth and SetHeight do.
bool XListItem::DrawCachedState()
{
    int index = StateIndex();
    if (!this->canvas || !this->cache_valid[index] || !this->state_canvases[index])
        return false;
    return this->canvas->Draw(this->state_canvases[index].get(), 0, 0);
}

void XListItem::CacheState()
{
    int index = StateIndex();
    auto& cached = this->state_canvases[index];
    if (!cached)
        cached = std::make_unique<XCanvas>();
    else
        cached->Fill(0);
    // The flag is set only once Create has succeeded, so a failed Create does not mark an empty
    // image as usable.
    if (cached->Create(this->canvas->GetWidth(), this->canvas->GetHeight(), false)) {
        cached->Draw(this->canvas.get(), 0, 0);
        this->cache_valid[index] = true;
    }
}

// The names are in the order of the r_tex_ records: r_tex_right minus r_tex_up_left is 4, and slot
// 4 goes to SetTextureRight here.
bool XListItem::CreateCanvas(int x_width, int x_height, bool x_force)
{
    const auto& t = this->border_texture_names;
    this->canvas->SetTextureUpLeft(t[0]);
    this->canvas->SetTextureUp(t[1]);
    this->canvas->SetTextureUpRight(t[2]);
    this->canvas->SetTextureLeft(t[3]);
    this->canvas->SetTextureRight(t[4]);
    this->canvas->SetTextureDownLeft(t[5]);
    this->canvas->SetTextureDown(t[6]);
    this->canvas->SetTextureDownRight(t[7]);
    return this->canvas->Create(x_width, x_height, x_force);
}

void XListItem::PaintBackground()
{
    int index = StateIndex();
    // Guards the order of the colours below, which are picked by StateIndex.
    static_assert(st_normal == 0 && st_selected == 1 && st_pushed == 2);
    const int colors[3] = {this->color, this->selected_color, this->pushed_color};
    if (this->texture_names[index].empty())
        this->canvas->Fill(colors[index]);
    else
        this->canvas->PaintTextures(this->textures[index]->GetCanvas(), 0, 0);
}

void XListItem::Render()
{
    // With double buffering a usable image ends the render here, so OnDrawItem is not raised for
    // it. Without double buffering the images are freed but the captions are kept, since the text
    // drawing below still needs them.
    if (this->double_buffer) {
        this->current_caption = GetStateCaption();
        if (DrawCachedState())
            return;
    } else {
        ReleaseStateCanvases(false);
        this->current_caption = GetStateCaption();
    }
    XControl* control = OwnerControl();
    if (control) {
        // While locked, Refresh returns at once, so setters called by the handler store their
        // values without starting a nested render. The text canvas and the sizes are read after
        // the handler, so those changes show in this same render.
        this->locked = true;
        control->SetDrawingItem(this);
        control->OnDrawItem();
        control->SetDrawingItem(nullptr);
        this->locked = false;
    }
    XCanvas* text = this->current_caption ? this->current_caption->GetCanvas() : nullptr;
    int w = this->width_directly ? this->width : CalculateWidth();
    int h = this->height_directly ? this->height : CalculateHeight();
    if (this->align_by_border && control) {
        // Border and bevel come off both sides across the list: with border 2 and bevel 1, e is 3,
        // and a vertical list's width of 100 becomes 94 starting at left 3. A control that is not
        // an XWinControl leaves e at 0. The items pointer needs no check, as control was reached
        // through it.
        int e = 0;
        if (auto* win = dynamic_cast<XWinControl*>(control))
            e = win->GetBorderWidth() + win->GetBevelWidth();
        if (this->items->GetOrientation() == 0) {
            w -= 2 * e;
            this->left = e;
        } else {
            h -= 2 * e;
            this->top = e;
        }
    }
    this->width = w;
    this->height = h;
    if (w <= 0 || h <= 0)
        return;
    if (CreateCanvas(w, h, false)) {
        PaintBackground();
        XPicture* picture = GetStatePicture();
        if (!this->alignment_box)
            this->alignment_box = std::make_unique<AlignmentBox>();
        if (picture && picture->GetCanvas()) {
            // In a separator the picture is placed in, and cut to, the five-pixel strip rather
            // than the whole item.
            int bw = this->width;
            int bh = this->height;
            if (this->caption == "-")
                bh = separator_size;
            if (this->caption == "|")
                bw = separator_size;
            this->alignment_box->SetBounds(0, 0, bw, bh);
            this->alignment_box->SetContentRect(0, 0, picture->GetWidth(), picture->GetHeight());
            this->alignment_box->SetMode(4);
            if (this->alignment_box->Calculate()) {
                picture->GetCanvas()->SetLeft(this->alignment_box->GetX());
                picture->GetCanvas()->SetTop(this->alignment_box->GetY());
            }
            bw = std::min(bw, picture->GetWidth());
            bh = std::min(bh, picture->GetHeight());
            this->canvas->DrawRect(picture->GetCanvas(), picture->GetCanvas()->GetLeft(),
                                   picture->GetCanvas()->GetTop(), 0, 0, bw, bh);
        }
        // Separators end here, without text, bevels or a cached image, so with double buffering
        // they are drawn anew at each render.
        if (this->caption == "-" || this->caption == "|") {
            PaintSeparator();
            return;
        }
        if (text) {
            this->alignment_box->SetBounds(0, 0, this->width, this->height);
            this->alignment_box->SetContentRect(0, 0, text->GetWidth(), text->GetHeight());
            this->alignment_box->SetContentRows(this->current_caption->GetLetterRows());
            this->alignment_box->SetMode(this->caption_align);
            if (this->alignment_box->Calculate()) {
                text->SetLeft(this->alignment_box->GetX());
                text->SetTop(this->alignment_box->GetY());
            }
            int bw = std::min(this->width, text->GetWidth());
            // Text starts right of the normal picture whatever the state, so it does not jump when
            // a selected or pushed picture has another width: with a normal picture 16 wide, x is
            // 16. Only without a normal picture does the aligned left position count. The top
            // comes from the text canvas in both cases.
            int normal_width = this->pictures[0]->GetWidth();
            int x = normal_width > 0 ? normal_width : text->GetLeft();
            this->canvas->DrawRows(text, x, text->GetTop(), bw, text->GetHeight());
        }
    }
    PaintBevels();
    // Must come after the bevels, so that the cached copy holds them too.
    if (this->double_buffer)
        CacheState();
}

void XListItem::PaintSeparator()
{
    // The "-" line lies in row 2, the middle of the five rows 0 to 4. With a normal picture 16
    // wide it starts at column 15, and without one the max keeps the start from being -1. The "|"
    // line stands two columns past the picture's width, here at column 18.
    int normal_width = this->pictures[0]->GetWidth();
    if (this->caption == "-")
        this->canvas->FillRect(separator_color, std::max(normal_width - 1, 0), 2, this->width - 1, 2, true);
    else
        this->canvas->FillRect(separator_color, normal_width + 2, 2, normal_width + 2, this->height - 1, true);
}

void XListItem::PaintBevels()
{
    if (!this->canvas)
        return;
    int W = this->canvas->GetWidth();
    int H = this->canvas->GetHeight();
    // Each side has one switch shared by both bevels, so a side that is off loses its outer and
    // inner lines alike.
    auto line = [&](int side, int x_color, int x1, int y1, int x2, int y2) {
        if (this->draw_border[side])
            this->canvas->FillRect(x_color, x1, y1, x2, y2, true);
    };
    enum { left_side, top_side, right_side, bottom_side };
    // Only the values 1 and 2 draw a bevel. With 2 the up colour goes to the top and left and the
    // down colour to the right and bottom; 1 swaps the two.
    if (this->bevel_outer == 1 || this->bevel_outer == 2) {
        bool raised = this->bevel_outer == 2;
        int up = raised ? this->outer_up_color : this->outer_down_color;
        int down = raised ? this->outer_down_color : this->outer_up_color;
        // Each pass moves one pixel inward and ends the top and left lines one pixel earlier,
        // which slants the corner: in a canvas 10 wide the top line runs to column 9 in row 0 and
        // to column 8 in row 1.
        for (int k = 0; k < this->bevel_width; ++k) {
            line(top_side, up, 0, k, W - 1 - k, k);
            line(left_side, up, k, 0, k, H - 1 - k);
            line(right_side, down, W - 1 - k, k, W - 1 - k, H - 1);
            line(bottom_side, down, k, H - 1 - k, W - 1, H - 1 - k);
        }
    }
    if (this->bevel_inner == 1 || this->bevel_inner == 2) {
        bool raised = this->bevel_inner == 2;
        int up = raised ? this->inner_up_color : this->inner_down_color;
        int down = raised ? this->inner_down_color : this->inner_up_color;
        int d = this->bevel_width + this->border_width;
        for (int k = 0; k < this->bevel_width; ++k) {
            line(top_side, up, d, k + d, W - 2 * d - k, k + d);
            line(left_side, up, k + d, d, k + d, H - 2 * d - k);
            line(right_side, down, W - 2 * d - k, k + d, W - 2 * d - k, H - 2 * d);
            line(bottom_side, down, k + d, H - 2 * d - k, W - 2 * d, H - 2 * d - k);
        }
    }
}

// Moves one property either way: an assigned value goes from the property to the item, otherwise
// the item's current value is written into the property. False means it was not handled here: a
// null pointer, an unknown name, or the auto size, auto align and enabled records, which are
// registered but declined.
bool XListItem::ExchangeProperty(XProperty* x_property)
{
    if (!x_property)
        return false;
    int index = FindRecord(x_property->GetName());
    if (index < 0 || index == r_auto_size || index == r_auto_align || index == r_enabled)
        return false;
    const bool assigned = x_property->IsAssigned();
    const std::string value = assigned ? x_property->GetValue() : std::string();
    auto boolean = [&](bool& x_field, auto x_apply) {
        x_property->SetEnumList(property_text::bool_list);
        if (assigned)
            x_apply(property_text::ToBool(value));
        else
            x_property->SetValue(property_text::FromBool(x_field));
    };
    auto number = [&](int x_field, auto x_apply) {
        if (assigned)
            x_apply(StrToInt(value));
        else
            x_property->SetValue(IntToStr(x_field));
    };
    auto text = [&](const std::string& x_field, auto x_apply) {
        if (assigned)
            x_apply(value);
        else
            x_property->SetValue(x_field);
    };
    // Picture and texture names from a form file stay inside the tree.
    auto file = [&](const std::string& x_field, auto x_apply) {
        // A name that climbs out is reported and then dropped, so the item keeps its present file.
        // Other names pass through TreeFile before the setter stores and loads them.
        if (!assigned)
            x_property->SetValue(x_field);
        else if (ClimbsOut(value))
            TellClimbOut(*x_property, value);
        else
            x_apply(controls::TreeFile(controls::CurrentDir(), value));
    };
    auto bevel = [&](int x_field, auto x_apply) {
        x_property->SetEnumList(property_text::bevel_list);
        if (assigned)
            x_apply(property_text::ValueOf(property_text::bevel_names, value, x_field));
        else
            x_property->SetValue(property_text::NameOf(property_text::bevel_names, x_field));
    };
    // The returned lambda refers to the item's own field, not to a local, so it stays valid after
    // store returns. It writes the field alone, while the cases that call a setter also run that
    // setter's refresh.
    auto store = [](bool& x_field) { return [&x_field](bool x) { x_field = x; }; };
    auto store_colour = [](int& x_field) { return [&x_field](int x) { x_field = x; }; };
    switch (index) {
    case r_key: number(this->key, [&](int x) { this->key = x; }); break;
    case r_caption: text(this->caption, [&](const std::string& x) { SetCaption(x); }); break;
    case r_border_left: boolean(this->draw_border[0], store(this->draw_border[0])); break;
    case r_border_top: boolean(this->draw_border[1], store(this->draw_border[1])); break;
    case r_border_right: boolean(this->draw_border[2], store(this->draw_border[2])); break;
    case r_border_bottom: boolean(this->draw_border[3], store(this->draw_border[3])); break;
    case r_bevel_inner: bevel(this->bevel_inner, [&](int x) { SetBevelInner(x); }); break;
    case r_bevel_outer: bevel(this->bevel_outer, [&](int x) { SetBevelOuter(x); }); break;
    case r_bevel_width: number(this->bevel_width, [&](int x) { SetBevelWidth(x); }); break;
    case r_border_width: number(this->border_width, [&](int x) { SetBorderWidth(x); }); break;
    case r_outer_up:
        x_property->SetIsColor(true);
        number(this->outer_up_color, [&](int x) { SetOuterUpColor(x); });
        break;
    case r_outer_down:
        x_property->SetIsColor(true);
        number(this->outer_down_color, [&](int x) { SetOuterDownColor(x); });
        break;
    case r_inner_up:
        x_property->SetIsColor(true);
        number(this->inner_up_color, [&](int x) { SetInnerUpColor(x); });
        break;
    case r_inner_down:
        x_property->SetIsColor(true);
        number(this->inner_down_color, [&](int x) { SetInnerDownColor(x); });
        break;
    case r_caption_align:
        x_property->SetEnumList(controls::align_list);
        if (assigned)
            SetCaptionAlign(controls::AlignFromName(value, this->caption_align));
        else
            x_property->SetValue(controls::AlignName(this->caption_align));
        break;
    case r_color: number(this->color, store_colour(this->color)); break;
    case r_selected_color: number(this->selected_color, store_colour(this->selected_color)); break;
    case r_pushed_color: number(this->pushed_color, store_colour(this->pushed_color)); break;
    // Height and width go through the sizing rules of their setters, so the stored result may
    // differ from the number in the property: with auto_size on and auto_align off, the content
    // size is taken instead.
    case r_height: number(this->height, [&](int x) { SetHeight(x); }); break;
    case r_width: number(this->width, [&](int x) { SetWidth(x); }); break;
    case r_picture: file(this->picture_names[0], [&](const std::string& x) { SetPicture(x); }); break;
    case r_selected_picture: file(this->picture_names[1], [&](const std::string& x) { SetSelectedPicture(x); }); break;
    case r_pushed_picture: file(this->picture_names[2], [&](const std::string& x) { SetPushedPicture(x); }); break;
    case r_texture: file(this->texture_names[0], [&](const std::string& x) { SetTexture(x); }); break;
    case r_selected_texture: file(this->texture_names[1], [&](const std::string& x) { SetSelectedTexture(x); }); break;
    case r_pushed_texture: file(this->texture_names[2], [&](const std::string& x) { SetPushedTexture(x); }); break;
    case r_tex_up_left:
    case r_tex_up:
    case r_tex_up_right:
    case r_tex_left:
    case r_tex_right:
    case r_tex_down_left:
    case r_tex_down:
    case r_tex_down_right: {
        std::string& field = this->border_texture_names[index - r_tex_up_left];
        text(field, [&](const std::string& x) { field = x; });
        break;
    }
    case r_selected: {
        bool current = this->selected;
        // The setter is used instead of the plain field so that the list is told of the new state
        // and can arrange the item.
        boolean(current, [&](bool x) { SetSelected(x); });
        break;
    }
    case r_pushed: {
        bool current = this->pushed;
        boolean(current, [&](bool x) { SetPushed(x); });
        break;
    }
    case r_max_dim: boolean(this->max_dim_on_set, [&](bool x) { SetMaxDimOnSet(x); }); break;
    case r_align_by_border: boolean(this->align_by_border, [&](bool x) { SetAlignByBorder(x); }); break;
    case r_popup: text(this->popup, [&](const std::string& x) { SetPopup(x); }); break;
    case r_width_directly: boolean(this->width_directly, store(this->width_directly)); break;
    case r_height_directly: boolean(this->height_directly, store(this->height_directly)); break;
    default: break;
    }
    return true;
}
