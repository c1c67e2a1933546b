// The check box's twin: the same pictures and Checked property, but a
// click changes nothing (it only fires the click event), and no radio
// button unchecks another.
#pragma once

#include "controls/CheckPictures.h"
#include "controls/XGraphButton.h"

class XRadioButton : public XGraphButton {
public:
    XRadioButton(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed);
    ~XRadioButton() override;

    // Only its own flag: the picture button's repaints are not held.
    bool MarkChanged(bool x_deferred) override;
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed; }
    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }
    // Draws the current state (reusing a state canvas made earlier) without
    // re-applying the caption; held by its own flag.
    void Paint() override;
    bool ExchangeProperty(XProperty* x_property) override;

    void SetChecked(bool x_checked);

    void SetCheckPicture(const std::string& x_path) { SetName(controls::CheckPictures::check, x_path); }
    void SetCheckSelectedPicture(const std::string& x_path)
    {
        SetName(controls::CheckPictures::check_selected, x_path);
    }
    void SetCheckPushedPicture(const std::string& x_path) { SetName(controls::CheckPictures::check_pushed, x_path); }
    void SetUnCheckPicture(const std::string& x_path) { SetName(controls::CheckPictures::uncheck, x_path); }
    void SetUnCheckSelectedPicture(const std::string& x_path)
    {
        SetName(controls::CheckPictures::uncheck_selected, x_path);
    }
    void SetUnCheckPushedPicture(const std::string& x_path)
    {
        SetName(controls::CheckPictures::uncheck_pushed, x_path);
    }
    std::string GetCheckPicture() const { return this->pictures.Name(controls::CheckPictures::check); }
    std::string GetCheckSelectedPicture() const { return this->pictures.Name(controls::CheckPictures::check_selected); }
    std::string GetCheckPushedPicture() const { return this->pictures.Name(controls::CheckPictures::check_pushed); }
    std::string GetUnCheckPicture() const { return this->pictures.Name(controls::CheckPictures::uncheck); }
    std::string GetUnCheckSelectedPicture() const
    {
        return this->pictures.Name(controls::CheckPictures::uncheck_selected);
    }
    std::string GetUnCheckPushedPicture() const { return this->pictures.Name(controls::CheckPictures::uncheck_pushed); }

private:
    void SetName(int x_index, const std::string& x_path);

    bool created = false;
    bool changed = false;
    bool deferred = false;
    bool checked = false;
    controls::CheckPictures pictures;
    XProperty* checked_property = nullptr; // owned by the property map
};
