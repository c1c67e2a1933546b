// A bevelled bar showing Progress within [Min, Max], horizontal or
// vertical, growing from either end, optionally with the percentage
// written over it. Min, Max and Progress are unsigned.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "controls/base/XWinControl.h"

class XCanvas;
class XCaption;
class XProperty;

class XProgressBar : public XWinControl {
public:
    enum { xpbt_horizontal = 0, xpbt_vertical = 1 };
    enum { xpbo_begin_to_end = 0, xpbo_end_to_begin = 1 };

    XProgressBar(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed);
    ~XProgressBar() override;

    bool MarkChanged(bool x_deferred) override;
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed; }
    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }
    void SetColor(Colour x_color) override;
    void SetSelectedColor(Colour x_color) override;
    void SetPushedColor(Colour x_color) override;
    // Held while changed.
    void Paint() override;
    bool ExchangeProperty(XProperty* x_property) override;
    void SetTransparentColor(Colour x_color) override;
    void SetTransparent(bool x_transparent) override;
    void SyncFonts() override;

    std::uint32_t GetMin() const { return this->min; }
    std::uint32_t GetMax() const { return this->max; }
    std::uint32_t GetProgress() const { return this->progress; }
    // Min above Max becomes Max (and Max below Min becomes Min); Progress
    // is kept inside the range. Both repaint.
    void SetMin(std::uint32_t x_value);
    void SetMax(std::uint32_t x_value);
    // A value outside [Min, Max] is ignored.
    void SetProgress(std::uint32_t x_value);
    void SetBarColor(Colour x_color);
    void SetBarType(int x_type);
    void SetBarOrientation(int x_orientation);
    void SetShowIndicator(bool x_show);

    // The whole percentage 0 to 100 (0 for an empty range).
    std::uint32_t GetPercent() const;
    // Pixels along the bar's axis, at most the control's length.
    int GetBarLength() const;

private:
    // What a paint of the bar draws from, and the canvas it left.
    struct Look {
        const XCanvas* canvas = nullptr;
        std::uint64_t version = 0;
        int length, bar_type, bar_orientation;
        Colour bar_color;
        int width, height;
        Colour colour;
        bool transparent;
        Colour transparent_colour;
        std::string textures[9];
        int bevels[10];
        bool bevels_shown;
        bool operator==(const Look&) const = default;
    };
    // Null when the look cannot be kept (the indicator or the shared
    // picture follows more than the bar's own state).
    std::optional<Look> LookNow();
    void BuildBar();
    void PaintBar();

    std::unique_ptr<XCanvas> bar_canvas;
    int bar_type = xpbt_horizontal;
    int bar_orientation = xpbo_begin_to_end;
    Colour bar_color = 0xFF0000;
    std::uint32_t min = 0;
    std::uint32_t max = 100;
    std::uint32_t progress = 0;
    int bar_x = 0;
    int bar_y = 0;
    std::array<XProperty*, 7> properties{}; // owned by the property map
    std::unique_ptr<XCaption> indicator_caption;
    bool created = false;
    bool changed = false;
    bool show_indicator = false;
    std::optional<Look> painted; // by the last paint
};
