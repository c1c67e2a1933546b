// Picture button with a Checked state choosing one of two picture triples;
// a click (or Enter) toggles it before the click event fires.
#pragma once

#include "controls/CheckPictures.h"
#include "controls/XGraphButton.h"

class XCheckBox : public XGraphButton {
public:
    XCheckBox(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed);
    ~XCheckBox() override;

    // Also hold and release the picture button.
    bool MarkChanged(bool x_deferred) override;
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed; }
    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }
    // Nothing before construction ends; only marks it dirty while the
    // picture button is held.
    void Paint() override;
    bool ExchangeProperty(XProperty* x_property) override;
    // The control's colour setters, then this Paint.
    void SetColor(Colour x_color) override;
    void SetSelectedColor(Colour x_color) override;
    void SetPushedColor(Colour x_color) override;
    void SetTransparentColor(Colour x_color) override;
    void SetTransparent(bool x_transparent) override;
    void OnClick() override;

    // Reloads the triple of the state and repaints once, every call.
    void SetChecked(bool x_checked);
    bool IsChecked() const { return this->checked; }

    void SetCheckPicture(const std::string& x_path) { SetName(controls::CheckPictures::check, x_path); }
    void SetCheckSelectedPicture(const std::string& x_path)
    {
        SetName(controls::CheckPictures::check_selected, x_path);
    }
    void SetUnCheckPicture(const std::string& x_path) { SetName(controls::CheckPictures::uncheck, x_path); }
    void SetUnCheckSelectedPicture(const std::string& x_path)
    {
        SetName(controls::CheckPictures::uncheck_selected, x_path);
    }
    std::string GetCheckPicture() const { return this->pictures.Name(controls::CheckPictures::check); }
    std::string GetUnCheckPicture() const { return this->pictures.Name(controls::CheckPictures::uncheck); }
    void SetCheckPushedPicture(const std::string& x_path) { SetName(controls::CheckPictures::check_pushed, x_path); }
    void SetUnCheckPushedPicture(const std::string& x_path)
    {
        SetName(controls::CheckPictures::uncheck_pushed, x_path);
    }
    std::string GetCheckSelectedPicture() const { return this->pictures.Name(controls::CheckPictures::check_selected); }
    std::string GetCheckPushedPicture() const { return this->pictures.Name(controls::CheckPictures::check_pushed); }
    std::string GetUnCheckSelectedPicture() const
    {
        return this->pictures.Name(controls::CheckPictures::uncheck_selected);
    }
    std::string GetUnCheckPushedPicture() const { return this->pictures.Name(controls::CheckPictures::uncheck_pushed); }

private:
    // Any of the six names: stored when it differs, then the current
    // triple is reloaded.
    void SetName(int x_index, const std::string& x_path);

    bool checked = false;
    controls::CheckPictures pictures;
    XProperty* checked_property = nullptr; // owned by the property map
    bool created = false;
    bool changed = false;
    bool deferred = false;
};
