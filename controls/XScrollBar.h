// Scroll bar: three child picture buttons (min, max and the draggable
// thumb) laid out in a row, keeping an integer Position between Min and
// Max. It has no change event of its own: users bind to the buttons
// (thumb event 9, min and max event 3).
#pragma once

#include <cstdint>

#include <array>
#include <string>

#include "controls/base/XWinControl.h"

class XGraphButton;
class XProperty;

class XScrollBar : public XWinControl {
public:
    enum Kind { xsbkHorizontal = 0, xsbkVertical = 1 };
    // The 18 picture names, in declared order.
    enum PictureName {
        pn_HMinActive,
        pn_HMinUnactive,
        pn_HMinPush,
        pn_HMaxActive,
        pn_HMaxUnactive,
        pn_HMaxPush,
        pn_VMinActive,
        pn_VMinUnactive,
        pn_VMinPush,
        pn_VMaxActive,
        pn_VMaxUnactive,
        pn_VMaxPush,
        pn_HTrackActive,
        pn_HTrackUnactive,
        pn_HTrackPush,
        pn_VTrackActive,
        pn_VTrackUnactive,
        pn_VTrackPush,
        pn_count
    };

    XScrollBar(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed);
    ~XScrollBar() override;

    bool MarkChanged(bool x_deferred) override;
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed; }
    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }

    XGraphButton* GetMinButton() const { return this->min_button; }
    XGraphButton* GetMaxButton() const { return this->max_button; }
    XGraphButton* GetTrackButton() const { return this->track_button; }

    void SetScrollBarKind(int x_kind);
    // The thumb shows while the bar does and it fits between the buttons.
    void ShowThumbIfRoom();
    // The kind a form file's text names ("xsbkVertical" or its number 1),
    // or the fallback.
    static int KindOfText(const std::string& x_text, int x_fallback);
    int GetScrollBarKind() const { return this->kind; }
    void SetMax(int x_max);
    void SetMin(int x_min);
    int GetMax() const { return this->max; }
    int GetMin() const { return this->min; }
    // Clamped to [Min, Max]; moves nothing.
    void SetPosition(int x_position);
    int GetPosition() const { return this->position; }
    void SetSmallChange(int x_step);
    int GetSmallChange() const { return this->small_change; }
    // One step; fire no event. False when there is no thumb.
    bool StepBack();
    bool StepForward();

    int GetTrackStart() const { return this->track_start; }
    int GetTrackEnd() const { return this->track_end; }
    int GetThumbPosition() const { return this->thumb_position; }
    void SetProgramDriven(bool x_on) { this->program_driven = x_on; }
    bool IsProgramDriven() const { return this->program_driven; }
    void SetThumbPosition(int x_coordinate);
    void ScrollToPosition(int x_value);

    void LayoutButtons();
    int GetMinButtonLength();
    int GetMaxButtonLength();
    int GetThickness();
    bool HaveButtonSizesChanged();
    bool RelayoutIfButtonsResized();

    void SetPictureName(int x_which, std::string x_path);
    std::string GetPictureName(int x_which) const { return this->picture_names[x_which]; }
    // One setter per name; each changes its button's picture whatever the
    // bar's kind.
    void SetHMinActive(std::string x) { SetPictureName(pn_HMinActive, std::move(x)); }
    void SetHMinUnactive(std::string x) { SetPictureName(pn_HMinUnactive, std::move(x)); }
    void SetHMinPush(std::string x) { SetPictureName(pn_HMinPush, std::move(x)); }
    void SetHMaxActive(std::string x) { SetPictureName(pn_HMaxActive, std::move(x)); }
    void SetHMaxUnactive(std::string x) { SetPictureName(pn_HMaxUnactive, std::move(x)); }
    void SetHMaxPush(std::string x) { SetPictureName(pn_HMaxPush, std::move(x)); }
    void SetVMinActive(std::string x) { SetPictureName(pn_VMinActive, std::move(x)); }
    void SetVMinUnactive(std::string x) { SetPictureName(pn_VMinUnactive, std::move(x)); }
    void SetVMinPush(std::string x) { SetPictureName(pn_VMinPush, std::move(x)); }
    void SetVMaxActive(std::string x) { SetPictureName(pn_VMaxActive, std::move(x)); }
    void SetVMaxUnactive(std::string x) { SetPictureName(pn_VMaxUnactive, std::move(x)); }
    void SetVMaxPush(std::string x) { SetPictureName(pn_VMaxPush, std::move(x)); }
    void SetHTrackActive(std::string x) { SetPictureName(pn_HTrackActive, std::move(x)); }
    void SetHTrackUnactive(std::string x) { SetPictureName(pn_HTrackUnactive, std::move(x)); }
    void SetHTrackPush(std::string x) { SetPictureName(pn_HTrackPush, std::move(x)); }
    void SetVTrackActive(std::string x) { SetPictureName(pn_VTrackActive, std::move(x)); }
    void SetVTrackUnactive(std::string x) { SetPictureName(pn_VTrackUnactive, std::move(x)); }
    void SetVTrackPush(std::string x) { SetPictureName(pn_VTrackPush, std::move(x)); }
    // A copy of each stored name.
    std::string GetHMinActive() const { return GetPictureName(pn_HMinActive); }
    std::string GetHMinUnactive() const { return GetPictureName(pn_HMinUnactive); }
    std::string GetHMinPush() const { return GetPictureName(pn_HMinPush); }
    std::string GetHMaxActive() const { return GetPictureName(pn_HMaxActive); }
    std::string GetHMaxUnactive() const { return GetPictureName(pn_HMaxUnactive); }
    std::string GetHMaxPush() const { return GetPictureName(pn_HMaxPush); }
    std::string GetVMinActive() const { return GetPictureName(pn_VMinActive); }
    std::string GetVMinUnactive() const { return GetPictureName(pn_VMinUnactive); }
    std::string GetVMinPush() const { return GetPictureName(pn_VMinPush); }
    std::string GetVMaxActive() const { return GetPictureName(pn_VMaxActive); }
    std::string GetVMaxUnactive() const { return GetPictureName(pn_VMaxUnactive); }
    std::string GetVMaxPush() const { return GetPictureName(pn_VMaxPush); }
    std::string GetHTrackActive() const { return GetPictureName(pn_HTrackActive); }
    std::string GetHTrackUnactive() const { return GetPictureName(pn_HTrackUnactive); }
    std::string GetHTrackPush() const { return GetPictureName(pn_HTrackPush); }
    std::string GetVTrackActive() const { return GetPictureName(pn_VTrackActive); }
    std::string GetVTrackUnactive() const { return GetPictureName(pn_VTrackUnactive); }
    std::string GetVTrackPush() const { return GetPictureName(pn_VTrackPush); }
    static const char* PictureNameText(int x_which);

    void SetColor(Colour x_color) override;
    void SetSelectedColor(Colour x_color) override;
    void SetPushedColor(Colour x_color) override;
    void SetHeight(int x_height) override;
    void SetWidth(int x_width) override;
    void SetVisible(bool x_visible) override;
    void Paint() override;
    bool ExchangeProperty(XProperty* x_property) override;
    void SetTransparentColor(Colour x_color) override;
    void SetTransparent(bool x_transparent) override;
    void SetOuterUpColor(int x_color) override;
    void SetOuterDownColor(int x_color) override;
    void SetInnerUpColor(int x_color) override;
    void SetInnerDownColor(int x_color) override;
    void SetBevelInner(int x_kind) override;
    void SetBevelOuter(int x_kind) override;
    void SetBevelWidth(int x_width) override;
    void SetBorderWidth(int x_width) override;

    // The handlers the bar binds on its buttons, with the bar as context;
    // each does nothing for a null context. Enter and leave re-apply the
    // arrow buttons' pictures, the releases step, the thumb drags.
    static void OnMinButtonMouseDown(void* x_bar);
    static void OnMinButtonMouseUp(void* x_bar);
    static void OnMinButtonMouseEnter(void* x_bar);
    static void OnMinButtonMouseLeave(void* x_bar);
    static void OnMaxButtonMouseDown(void* x_bar);
    static void OnMaxButtonMouseUp(void* x_bar);
    static void OnMaxButtonMouseEnter(void* x_bar);
    static void OnMaxButtonMouseLeave(void* x_bar);
    static void OnTrackButtonPaint(void* x_bar);
    static void OnTrackButtonMouseDown(void* x_bar);
    static void OnTrackButtonMouseUp(void* x_bar);
    static void OnTrackButtonChange(void* x_bar);

private:
    enum ButtonRole { role_min, role_max, role_track };
    // The buttons' handlers by role, one per event; the named handlers
    // above call them.
    void ButtonMouseDown(ButtonRole x_role);
    void ButtonMouseUp(ButtonRole x_role);
    void ButtonMouseEnter(ButtonRole x_role);
    void ButtonMouseLeave(ButtonRole x_role);
    void ButtonPaint(ButtonRole x_role);
    void ButtonChange(ButtonRole x_role);
    XGraphButton* CreateButton(ButtonRole x_role);
    XGraphButton* Button(ButtonRole x_role) const;
    void ApplyKindPictures();
    void ApplyPicture(int x_which);
    int ButtonBase(int x_role) const; // first picture name of the role for the kind
    // Grid points k * SmallChange (k >= 1) up to the limit; the walks over
    // them take only the last kStepWalk.
    int64_t StepsUpTo(double x_limit) const;
    static constexpr int64_t kStepWalk = 1024;
    void PositionFromThumb();
    void SetThumbBounds();
    void MoveThumb();
    void ApplyCrossSize();
    void ComputeRange();
    // Pixels per step, thumb length and track end for the range and step.
    void ComputeStepSize();
    int Inset();
    int ThumbCoordinate();

    bool created = false;
    bool changed = true;
    bool deferred = false;
    bool changed_argument = false;
    std::array<std::string, pn_count> picture_names;
    XGraphButton* min_button = nullptr;   // owned through the control tree
    XGraphButton* max_button = nullptr;   // owned through the control tree
    XGraphButton* track_button = nullptr; // owned through the control tree
    int kind = xsbkHorizontal;
    int large_change = 1;
    int max = 100;
    int min = 0;
    int page_size = 0;
    int position = 0;
    int small_change = 1;
    bool program_driven = false;
    int track_start = 0;
    int track_end = 0;
    int thumb_position = 0;
    // Defined before the first range computation so an unset bar steps.
    double pixels_per_step = 0.0;
    int thumb_length = 16;
    int track_far_end = 0;
    int stored_width;
    int stored_height;
    std::array<int, 6> button_cross_sizes{};
    bool needs_layout = false;
};
