/*
 * Applies item looks, sets up the menu font and tests keys for the menus and the tab control,
 * keeping no state of its own between calls.
 */
#include "controls/MenuSupport.h"

#include "controls/ControlSupport.h"
#include "controls/DefaultFont.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "platform/XFont.h"

namespace controls {

void ApplyItemLook(XListItem* x_item, const ItemLook& x_look)
{
    if (!x_item)
        return;
    if (x_look.invalidate_caches)
        x_item->InvalidateStateCanvases();
    x_item->MarkChanged(false);
    // Zero is a real setting and reaches the setter; only negative values are skipped. A
    // bevel_width of 0 is therefore applied, while -1 leaves the item's width alone.
    auto apply = [](int x_value, auto x_setter) {
        if (x_value >= 0)
            x_setter(x_value);
    };
    apply(x_look.border_width, [&](int x) { x_item->SetBorderWidth(x); });
    apply(x_look.bevel_width, [&](int x) { x_item->SetBevelWidth(x); });
    apply(x_look.bevel_inner, [&](int x) { x_item->SetBevelInner(x); });
    apply(x_look.bevel_outer, [&](int x) { x_item->SetBevelOuter(x); });
    apply(x_look.pushed, [&](int x) { x_item->SetPushed(x != 0); });
    apply(x_look.selected_color, [&](int x) { x_item->SetSelectedColor(x); });
    apply(x_look.pushed_color, [&](int x) { x_item->SetPushedColor(x); });
    apply(x_look.inner_up_color, [&](int x) { x_item->SetInnerUpColor(x); });
    apply(x_look.inner_down_color, [&](int x) { x_item->SetInnerDownColor(x); });
    apply(x_look.outer_up_color, [&](int x) { x_item->SetOuterUpColor(x); });
    apply(x_look.outer_down_color, [&](int x) { x_item->SetOuterDownColor(x); });
    apply(x_look.draw_border_bottom, [&](int x) { x_item->SetDrawBorderBottom(x != 0); });
    apply(x_look.caption_align, [&](int x) { x_item->SetCaptionAlign(x); });
    x_item->Update();
}

// The item must not be null. Its flag is saved and put back, not simply set to true, so an item
// that had arranging turned off keeps it off.
void UpdateWithoutArranging(XListItem* x_item)
{
    bool arrange = x_item->GetArrangeOnUpdate();
    x_item->SetArrangeOnUpdate(false);
    x_item->Update();
    x_item->SetArrangeOnUpdate(arrange);
}

// The back colour and the transparent colour must stay equal, or the background would no longer be
// keyed out. A null font is ignored.
void SetMenuFont(XFont* x_font)
{
    if (!x_font)
        return;
    SetDefaultFont(x_font, 0xFFFFFF, "");
    x_font->SetBackColor(0x7F7F7F);
    x_font->SetTransparentColor(0x7F7F7F);
    x_font->SetTransparent(true);
    x_font->SetText("");
}

// The keypad key is asked about only when the main key was not released and NumLock is on.
bool KeyRoleReleased(XKeyboardState* x_keys, int x_main, int x_keypad)
{
    return KeyReleased(x_keys, x_main) || (NumLockOn() && KeyReleased(x_keys, x_keypad));
}

} // namespace controls
