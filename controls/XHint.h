// The one tool-tip of the process: a small bevelled box with one line of
// text, shown near the pointer after it rested a second on a control with a
// hint text, hidden after five seconds, on a move elsewhere or when the
// pointer enters it. The control base creates it; the router drives it.
#pragma once

#include <memory>
#include <string>

#include "controls/base/XWinControl.h"

class XCaption;
class XProperty;

class XHint : public XWinControl {
public:
    XHint(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed);
    ~XHint() override;

    bool MarkChanged(bool x_deferred) override;
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed; }
    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }

    // The rest timer (1000 ms) belongs to x_owner (the hint itself).
    void SetTimerOwner(XObject* x_owner) { this->timer_owner = x_owner; }
    void SetTimerId(int x_id) { this->timer_id = x_id; }
    // A non-empty text becomes " text " and resizes the hint; it does not
    // show it. The empty text hides it.
    void SetCaption(std::string x_text);
    void Hide();
    // Where the hint goes for a pointer anchor (x, y); stored for the show.
    void PlaceAt(int x_x, int x_y);
    int GetPlacedLeft() const { return this->placed_left; }
    int GetPlacedTop() const { return this->placed_top; }

    void OnTimer() override;
    void Paint() override;
    bool ExchangeProperty(XProperty* x_property) override;
    void OnMouseEnter() override;

private:
    void StopDisplay();
    void RenderCaption();

    bool created = false;
    int display_timer_id = -1;
    XObject* timer_owner = nullptr; // not owned
    int placed_left = 0;
    int placed_top = 0;
    int timer_id = -1;
    bool changed = false;
    std::unique_ptr<XCaption> caption_object;
    XProperty* caption_property = nullptr; // owned by the property map
};
