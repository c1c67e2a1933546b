// One keyed entry of a list control (list view, list box, menus, tool bar,
// tab strip): caption, picture and fill per state (normal, selected =
// pointer over, pushed), bevels and sizing rules. It renders itself into
// its own canvas; its collection XListItems owns it and arranges it.
// A caption of exactly "-" is a 5-pixel horizontal separator, "|" a
// 5-pixel vertical one.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/XEntity.h"

class AlignmentBox;
class XCanvas;
class XCaption;
class XControl;
class XFont;
class XListItems;
class XPicture;
class XProperty;

class XListItem : public XEntity {
public:
    // Created only by XListItems::Add. Registers the 44 unpublished XLI_
    // records in the owner control's property map (removed again by the
    // destructor).
    XListItem(XListItems* x_owner, bool x_double_buffer);
    ~XListItem() override;

    // Batch protocol: while changed, Refresh does nothing; Update clears
    // the flag and re-applies once.
    bool MarkChanged(bool x_deferred) override;
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed; }
    // Rebuilds missing captions, renders and (with arrange_on_update)
    // re-arranges the collection. Nothing while locked or changed.
    void Refresh();

    void SetCaption(std::string x_text);
    std::string GetCaption() const { return this->caption; }
    void SetFonts(XFont* x_normal, XFont* x_selected, XFont* x_pushed);

    void SetSelected(bool x_selected);
    void SetPushed(bool x_pushed);
    bool IsSelected() const { return this->selected; }
    bool IsPushed() const { return this->pushed; }
    void SetEnabled(bool x_enabled) { this->enabled = x_enabled; }
    bool IsEnabled() const { return this->enabled; }

    // Re-applying setters (end with Refresh).
    void SetPicture(std::string x_path);
    void SetSelectedPicture(std::string x_path);
    void SetPushedPicture(std::string x_path);
    void SetTexture(std::string x_path);
    void SetSelectedTexture(std::string x_path);
    void SetPushedTexture(std::string x_path);
    void SetCaptionAlign(int x_align);
    void SetBevelInner(int x_kind);
    void SetBevelOuter(int x_kind);
    void SetBevelWidth(int x_width);
    void SetBorderWidth(int x_width);
    void SetOuterUpColor(int x_color);
    void SetOuterDownColor(int x_color);
    void SetInnerUpColor(int x_color);
    void SetInnerDownColor(int x_color);
    void SetMaxDimOnSet(bool x_on);
    void SetAlignByBorder(bool x_on);
    void SetAutoSize(bool x_on);
    void SetWidth(int x_width);
    void SetHeight(int x_height);
    void SetHeightDirectly(int x_height);
    void SetTabItem(bool x_on);

    // Stored only; shown at the next render.
    void SetColor(int x_color) { this->color = x_color; }
    void SetSelectedColor(int x_color) { this->selected_color = x_color; }
    void SetPushedColor(int x_color) { this->pushed_color = x_color; }
    void SetTextureUpLeft(std::string x_path) { this->border_texture_names[0] = std::move(x_path); }
    void SetTextureUp(std::string x_path) { this->border_texture_names[1] = std::move(x_path); }
    void SetTextureUpRight(std::string x_path) { this->border_texture_names[2] = std::move(x_path); }
    void SetTextureLeft(std::string x_path) { this->border_texture_names[3] = std::move(x_path); }
    void SetTextureRight(std::string x_path) { this->border_texture_names[4] = std::move(x_path); }
    void SetTextureDownLeft(std::string x_path) { this->border_texture_names[5] = std::move(x_path); }
    void SetTextureDown(std::string x_path) { this->border_texture_names[6] = std::move(x_path); }
    void SetTextureDownRight(std::string x_path) { this->border_texture_names[7] = std::move(x_path); }
    void SetPopup(std::string x_popup) { this->popup = std::move(x_popup); }
    void SetAutoAlign(bool x_on) { this->auto_align = x_on; }
    void SetDrawBorderBottom(bool x_on) { this->draw_border[3] = x_on; }
    void SetKey(int x_key) { this->key = x_key; }
    void SetArrangeOnUpdate(bool x_on) { this->arrange_on_update = x_on; }
    void SetLeft(int x_left) { this->left = x_left; }
    void SetTop(int x_top) { this->top = x_top; }

    int GetKey() const { return this->key; }
    int GetColor() const { return this->color; }
    int GetSelectedColor() const { return this->selected_color; }
    int GetPushedColor() const { return this->pushed_color; }
    int GetCaptionAlign() const { return this->caption_align; }
    int GetBorderWidth() const { return this->border_width; }
    int GetWidth() const { return this->width; }
    int GetHeight() const { return this->height; }
    int GetLeft() const { return this->left; }
    int GetTop() const { return this->top; }
    bool IsAlignByBorder() const { return this->align_by_border; }
    bool GetArrangeOnUpdate() const { return this->arrange_on_update; }
    XCanvas* GetCanvas() const { return this->canvas.get(); }
    XListItems* GetItems() const { return this->items; }
    std::string GetPicture() const { return this->picture_names[0]; }
    std::string GetSelectedPicture() const { return this->picture_names[1]; }
    std::string GetPushedPicture() const { return this->picture_names[2]; }
    std::string GetTexture() const { return this->texture_names[0]; }
    std::string GetSelectedTexture() const { return this->texture_names[1]; }
    std::string GetPushedTexture() const { return this->texture_names[2]; }
    std::string GetTextureUpLeft() const { return this->border_texture_names[0]; }
    std::string GetTextureUp() const { return this->border_texture_names[1]; }
    std::string GetTextureUpRight() const { return this->border_texture_names[2]; }
    std::string GetTextureLeft() const { return this->border_texture_names[3]; }
    std::string GetTextureRight() const { return this->border_texture_names[4]; }
    std::string GetTextureDownLeft() const { return this->border_texture_names[5]; }
    std::string GetTextureDown() const { return this->border_texture_names[6]; }
    std::string GetTextureDownRight() const { return this->border_texture_names[7]; }
    std::string GetPopup() const { return this->popup; }

    static void SetDefaultColor(int x_color);
    static void SetDefaultSelectedColor(int x_color);
    static void SetDefaultPushedColor(int x_color);

    // The XLI_ records, both directions; unknown names are ignored.
    bool ExchangeProperty(XProperty* x_property);

    // Painting and its caches.
    void Render();
    // Marks every state cache stale: the next render of each state is a
    // full one.
    void InvalidateStateCanvases();
    void ReleaseStateCanvases(bool x_also_captions);
    void ReleasePictures(bool x_release);
    int GetContentWidth();
    int GetContentHeight();
    int CalculateWidth();
    int CalculateHeight();

private:
    enum StateIndex { st_normal = 0, st_selected = 1, st_pushed = 2 };
    int StateIndex() const;
    XCaption* GetStateCaption();
    XPicture* GetStatePicture();
    bool DrawCachedState();
    void CacheState();
    bool CreateCanvas(int x_width, int x_height, bool x_force);
    void PaintBackground();
    void PaintBevels();
    void PaintSeparator();
    XControl* OwnerControl() const;
    void RegisterProperties();
    void ReapplyChanged();

    std::vector<XProperty*> properties; // owned by the owner control's map
    int key = 0;
    std::string caption;
    std::array<bool, 4> draw_border{true, true, true, true}; // left, top, right, bottom
    int bevel_inner = 0;
    int bevel_outer = 0;
    int bevel_width = 0;
    int border_width = 0;
    int outer_up_color = 0xFFFFFF;
    int outer_down_color = 0x808080;
    int inner_up_color = 0xFFFFFF;
    int inner_down_color = 0x808080;
    int caption_align = 4;
    int color;
    int selected_color;
    int pushed_color;
    bool auto_size = true;
    bool auto_align = true;
    bool enabled = true;
    int height = 0;
    int width = 0;
    std::array<std::string, 3> picture_names;
    std::array<std::string, 3> texture_names;
    std::array<std::string, 8> border_texture_names;
    bool selected = false;
    bool pushed = false;
    bool max_dim_on_set = false;
    bool align_by_border = false;
    std::string popup;
    bool height_directly = false;
    bool width_directly = false;
    bool arrange_on_update = true;
    bool double_buffer;
    XCaption* current_caption = nullptr; // one of captions
    std::array<std::unique_ptr<XCaption>, 3> captions;
    std::unique_ptr<AlignmentBox> alignment_box;
    std::array<std::unique_ptr<XPicture>, 3> pictures;
    std::array<std::unique_ptr<XPicture>, 3> textures;
    std::unique_ptr<XCanvas> canvas;
    XListItems* items; // not owned: the collection owns this item
    bool changed = false;
    bool deferred = false;
    std::array<std::unique_ptr<XCanvas>, 3> state_canvases;
    // One valid bit per state cache: a cache is drawn only after a full
    // render of its own state refreshed it.
    std::array<bool, 3> cache_valid{false, false, false};
    std::array<XFont*, 3> fonts{}; // not owned: the owner control's
    bool locked = false;
    int left = 0;
    int top = 0;
    bool tab_item = false;
};
