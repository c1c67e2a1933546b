// The owning collection of one list control's items, in ascending order of
// their keys (also the display order), with its selected and pushed item,
// a public cursor, hit tests and one canvas holding all items edge to edge.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "core/XEntity.h"

class XCanvas;
class XControl;
class XFont;
class XListItem;

class XListItems : public XEntity {
public:
    // Resets the process-wide default item colours.
    XListItems(XControl* x_owner, bool x_double_buffer);
    ~XListItems() override;

    bool MarkChanged(bool x_deferred) override;
    bool Update() override; // renders once by orientation
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed; }

    XControl* GetOwner() const { return this->owner; }
    XCanvas* GetCanvas() const { return this->canvas.get(); }
    int GetTransparentColor() const { return this->background_color; }
    bool IsTransparent() const { return this->transparent; }
    void SetOrientation(int x_orientation) { this->orientation = x_orientation; }
    int GetOrientation() const { return this->orientation; }
    void SetDoubleBuffer(bool x_on) { this->double_buffer = x_on; }
    bool IsSelecting() const { return this->selecting; }
    void SetSelecting(bool x_on) { this->selecting = x_on; }
    XListItem* GetPushedItem() const { return this->pushed_item; }
    XListItem* GetSelectedItem() const { return this->selected_item; }
    int GetCount() const { return static_cast<int>(this->item_map.size()); }
    XFont* GetFont() const;
    XFont* GetSelectedFont() const;
    XFont* GetPushedFont() const;
    // The font a caption of the state (0 normal, 1 selected, 2 pushed) is
    // drawn with: the given one, or, when the face it names cannot be
    // drawn (the file missing, unreadable or no strip), a copy of it in the
    // default face, so that the list still shows its items and takes
    // clicks. The glyph set of the face is made here when none exists.
    XFont* DrawingFont(int x_state, XFont* x_font);

    // A key already stored is refused: the new item is destroyed (its
    // records with it) and null returned; the stored item stays.
    XListItem* Add(int x_key, std::string x_caption);
    XListItem* Find(int x_key) const;
    void Remove(int x_key);
    void Clear();

    // Public cursor; the renderings and hit tests walk the map on their
    // own, so they never move it.
    void First();
    bool AtEnd() const;
    XListItem* Current() const;
    void Next();
    void Prev();
    bool Seek(XListItem* x_item);

    void NoteSelected(XListItem* x_item) { this->selected_item = x_item; }
    void NotePushed(XListItem* x_item) { this->pushed_item = x_item; }
    void SetSelectedItem(XListItem* x_item);
    void SetPushedItem(XListItem* x_item);
    void RememberStates();
    void SelectRemembered();
    void UnselectAll();
    void UnpushAll();
    void SelectItemAt(int x_x, int x_y);
    void PushItemAt(int x_x, int x_y);
    XListItem* ItemAt(int x_x, int x_y) const;

    // Arrangement.
    void Redraw();
    void Arrange(XListItem* x_item);
    void UpdateItems(bool x_invalidate);
    void PaintBackground();
    void SetTransparent(bool x_on);
    enum class Axis { Vertical, Horizontal };
    void Render(Axis x_axis);
    void RenderVertical() { Render(Axis::Vertical); }
    void RenderHorizontal() { Render(Axis::Horizontal); }
    void RenderByOrientation();
    // The size of the canvas holding the items stacked along the axis, one
    // item at a time: the extent of those before, then with this one.
    struct Extent {
        int width = 0;
        int height = 0;
    };
    static Extent StackedExtent(Axis x_axis, Extent x_extent, const XListItem& x_item);

private:
    using ItemMap = std::map<int, std::unique_ptr<XListItem>>;
    bool Holds(const XListItem* x_item, int x_x, int x_y) const;
    int BorderInset() const;
    void ForgetItem(const XListItem* x_item);

    int background_color = 0xFFFFFF;
    bool selecting = true;
    int orientation = 0;
    ItemMap item_map;
    ItemMap::iterator cursor;
    XControl* owner; // not owned: the list control owns this collection
    std::unique_ptr<XCanvas> canvas;
    XListItem* selected_item = nullptr;
    XListItem* pushed_item = nullptr;
    XListItem* remembered_item = nullptr;
    bool changed = false;
    bool deferred = false;
    bool double_buffer;
    bool transparent = false;
    // Given to the captions instead of a font that cannot be drawn; they
    // hold them until the items go, which the destructor takes first.
    std::array<std::unique_ptr<XFont>, 3> stand_ins;
};
