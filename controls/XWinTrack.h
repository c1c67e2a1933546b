// The design-mode sizing frame around one control: an overlay showing a
// copy of the control takes the pointer (dragging it moves the frame), and
// eight dots mark the edges; the dots at the right middle, bottom right
// and bottom middle resize it. The control always takes the frame's size.
// The frame clicked last is the selected one and alone shows its dots.
#pragma once

#include <array>
#include <string>

#include "controls/base/XWinControl.h"

class XImage;

class XWinTrack : public XWinControl {
public:
    XWinTrack(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height);
    // Also forgets the selection when it names this frame.
    ~XWinTrack() override;

    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }
    // Shows or hides the dots.
    void SetActive(bool x_active) override;
    void Paint() override;
    void UpdateLayout() override;

    void SetTrackedControl(XControl* x_control) { this->tracked_control = x_control; }
    XControl* GetTrackedControl() const { return this->tracked_control; }
    // Copies the tracked control's property of that name to the frame and
    // back (re-applying it to the control); a name the control does not
    // publish changes nothing.
    void SyncProperty(const std::string& x_name);
    XImage* GetDot(int x_index) const { return this->dots[x_index]; }
    XImage* GetOverlay() const { return this->overlay; }
    static XWinTrack* GetSelected() { return selected; }

    static void OnOverlayMouseDown(void* x_context);
    static void OnOverlayMouseUp(void* x_context);
    static void OnWidthDotMouseDown(void* x_context);
    static void OnWidthDotMouseUp(void* x_context);
    static void OnCornerDotMouseDown(void* x_context);
    static void OnCornerDotMouseUp(void* x_context);
    static void OnHeightDotMouseDown(void* x_context);
    static void OnHeightDotMouseUp(void* x_context);

private:
    void RenderOverlay();
    void PlaceDot(int x_index);
    static std::string DotPicture();

    bool created = false;
    std::array<XImage*, 8> dots{}; // children; deleted by the destructor
    XImage* overlay = nullptr;     // child; deleted by the destructor
    XControl* tracked_control = nullptr;
    static XWinTrack* selected;
};
