// The standard controls' and forms' answers to the control base's upward
// calls: the desktop, form activation and title bars (XForm), the shared
// hint (XHint), list views' items, sizing frames' tracked controls, and
// creation by form-file keyword (the form loader's factory). The program's
// QuellmarkCalls derives from it; the controls' tests install it alone.
#pragma once

#include "controls/base/BaseCalls.h"

class ControlCalls : public BaseCalls {
public:
    XControl* Desktop() override;
    XControl* ActiveForm() override;
    void SetActiveForm(XControl* form) override;
    // A control that is no form is hidden as the base hides it.
    void HideForm(XControl* form) override;
    bool IsTitleBarActive(XControl* form) override;
    void ShowTitleBar(XControl* form, bool active) override;
    void SetTitleDragging(bool dragging) override;
    int FormStyle(const XControl* form) override;

    XControl* CreateHint(XControl* desktop) override;
    void HintSetTimerOwner(XControl* hint) override;
    void HintSetTimerId(XControl* hint, int id) override;
    void HintSetCaption(XControl* hint, const std::string& text) override;
    void HintHide(XControl* hint) override;

    XCanvas* ListItemsCanvas(XControl* list_view) override;
    XControl* TrackedControl(XControl* frame) override;
    // Every "xct_" keyword a form file can name; null for any other,
    // "xct_wintrack" included: sizing frames come only from the form
    // loader's design mode.
    XControl* CreateControl(const std::string& keyword, XControl* owner, int z_order, int left, int top, int width,
                            int height, bool changed) override;
    // Re-creates each source item met, in key order, in the target through
    // its AddItem, and copies every XLI_ record of the source item into the
    // new one (the target owning the record meanwhile).
    void CopyListItems(XControl* target, const std::map<int, void*>* items, XControl* source) override;
    // Each item of a cloned bar that names a popup of the bar's form gets a
    // clone of that popup on the desktop as its submenu; a name that finds
    // nothing leaves the item without one.
    void CloneSubmenus(XControl* main_menu) override;
};
