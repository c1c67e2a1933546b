// Picture control ("xct_image"): one picture file placed by one of the nine
// alignments, optionally sizing the control to it; while an animation plays
// on its canvas it shows the current frame instead. Repaints whatever its
// changed flag holds.
#pragma once

#include <memory>
#include <string>

#include "controls/base/XGraphicControl.h"

class XPicture;
class XProperty;

class XImage : public XGraphicControl {
public:
    XImage(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed);
    ~XImage() override;

    bool MarkChanged(bool x_deferred) override;
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed; }
    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }

    // A complete path (aliases are not resolved here). A size-locked image
    // takes the picture's size at once.
    void SetPicture(std::string x_file);
    std::string GetPicture() const { return this->picture_name; }
    void SetImageAlign(int x_align);
    void SetAutoSize(bool x_on);
    bool GetAutoSize() const { return this->auto_size; }

    void SetColor(Colour x_color) override;
    void SetSelectedColor(Colour x_color) override;
    void SetPushedColor(Colour x_color) override;
    void SetHeight(int x_height) override;
    void SetWidth(int x_width) override;
    void Paint() override;
    bool ExchangeProperty(XProperty* x_property) override;
    void SetTransparentColor(Colour x_color) override;
    void SetTransparent(bool x_transparent) override;

private:
    void Repaint();
    void PlacePicture();

    bool created = false;
    bool changed = false;
    bool auto_size = true;
    int image_align = 8;
    XProperty* picture_property = nullptr; // owned by the property map
    XProperty* image_align_property = nullptr;
    XProperty* auto_size_property = nullptr;
    std::string picture_name;
    std::unique_ptr<XPicture> picture;
};
