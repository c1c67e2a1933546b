// Push button showing one of three state pictures and a caption, each
// placed by its own alignment; check boxes, radio buttons, the scroll
// bar's buttons and the board cell derive from it or build it.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "controls/XCustomGraphButton.h"

class AlignmentBox;
class XCanvas;
class XCaption;
class XPicture;
class XProperty;

class XGraphButton : public XCustomGraphButton {
public:
    // x_changed 1 holds painting until Update (the form loader's protocol).
    XGraphButton(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed);
    ~XGraphButton() override;

    bool MarkChanged(bool x_deferred) override;
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed; }
    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }

    // Grows the button to the caption (also while size-locked); never shrinks.
    void SetCaption(std::string x_text);
    std::string GetCaption();
    // Each loads the file and grows the button to it; a state without a
    // picture shows none (no fall-back to Picture).
    void SetPicture(std::string x_path);
    void SetSelectedPicture(std::string x_path);
    void SetPushedPicture(std::string x_path);
    std::string GetPicture() const { return this->picture_names[0]; }
    std::string GetSelectedPicture() const { return this->picture_names[1]; }
    std::string GetPushedPicture() const { return this->picture_names[2]; }
    // Stored only: takes effect at the next repaint.
    void SetCaptionAlign(int x_align) { this->caption_align = x_align; }
    int GetCaptionAlign() const { return this->caption_align; }

    // Drops the cached composed state images (derived classes call it
    // after changing what the image depends on).
    void ReleaseStateCanvases();
    // The repaint request (the Paint slot); re-entry from the repaint
    // itself does nothing.
    void Invalidate();
    void Paint() override { Invalidate(); }
    // While held, a repaint request of a button without bevels, paint
    // handler or animation frame sends its paint event but draws nothing;
    // letting go draws once what the last request would have drawn (a
    // piece set up step by step).
    void HoldDrawing(bool x_hold);
    // Composes the surface for the current state; the radio button calls
    // it directly to reuse the state caches.
    void DrawButton();

    void SetDoubleBuffer(bool x_double_buffer) override;
    void SetSelected(bool x_selected) override;
    void SetColor(Colour x_color) override;
    void SetSelectedColor(Colour x_color) override;
    void SetPushedColor(Colour x_color) override;
    void SetHeight(int x_height) override;
    void SetWidth(int x_width) override;
    void SetTransparentColor(Colour x_color) override;
    void SetTransparent(bool x_transparent) override;
    bool ExchangeProperty(XProperty* x_property) override;

    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnKeyDown() override;
    void OnKeyUp() override;
    void SyncFonts() override;

private:
    enum StateIndex { state_normal = 0, state_selected = 1, state_pushed = 2, state_none = 3 };
    // Index of the state canvas for the current state, state_none when the
    // state is never cached (pushed but not selected).
    int CacheIndex();
    XPicture* StatePicture();
    XFont* StateFont();
    void LoadStatePicture(int x_index, const std::string& x_path);
    void GrowTo(int x_width, int x_height);
    void SaveBevels();
    void RestoreBevels();
    // The router pushes the focused button for any held key, not only
    // Enter: repaints when the image shows the other state.
    void ShowPushedState();

    bool changed = false;
    bool deferred = false;
    bool created = false;
    bool holding = false;
    bool held_request = false;
    std::array<std::unique_ptr<XCanvas>, 3> state_canvases;
    std::unique_ptr<XCaption> caption;
    int caption_align = 8;
    int picture_align = 4;
    std::unique_ptr<AlignmentBox> alignment_box;
    std::array<std::unique_ptr<XPicture>, 3> pictures;
    std::array<std::string, 3> picture_names;
    std::array<XProperty*, 6> properties{}; // owned by the property map
    bool repainting = false;
    bool shown_pushed = false; // the pushed state the image was last composed for
    // Defined from the start so an Enter release without a save restores
    // the constructor's bevels.
    int saved_bevel_outer = 2;
    int saved_bevel_inner = 0;
    bool bevels_armed = true;
};
