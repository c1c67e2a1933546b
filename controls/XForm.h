// The framework's window: a bevelled control of type 3 with an optional
// title bar (icon and caption on the left, minimise and close on the
// right), an optional client panel below it and a list of owned controls
// it deletes when cleared or destroyed. Forms stack by ZOrder; one form at
// a time is active and takes the pointer. The desktop is a form too.
#pragma once

#include "controls/XCustomForm.h"
#include "core/ObjectMap.h"

#include <cstdint>
#include <string>

class XPanel;
class XProperty;
class XToolBar;

enum FormStyle : int { xfs_normal = 1, xfs_minimal = 2, xfs_desktop = 3 };
enum FormState : int { xfs_default = 1, xfs_maximize = 2 };

class XForm : public XCustomForm {
public:
    // The integer after the caption is ignored. Bare forms get no title
    // bar, caption bar or client panel. FormStyle 1 gets a client panel and
    // raised bevels, 3 (the desktop) neither; 2 gets no parts at all.
    XForm(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, std::string x_caption,
          int x_unused, bool x_bare, bool x_changed, int x_form_style, bool x_no_minimise);
    // Deletes the owned controls, then the parts; resets the input state.
    ~XForm() override;

    // While changed the form does not paint.
    bool MarkChanged(bool x_deferred) override;
    // Clears changed and paints.
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed != 0; }
    bool IsCreated() override { return this->created != 0; }
    void SetCreated(bool value) override { this->created = value ? 1 : 0; }
    // Background, title bar, client panel, bevels, children; the owner
    // when the form repaints its parent.
    void Paint() override;
    bool ExchangeProperty(XProperty* x_property) override;
    void OnHide() override;
    void OnDrawItem() override;
    void OnMouseOver() override;

    // (live forms + 1) * 65535.
    static int NextFormZOrder() { return (live_forms + 1) * 65535; }
    // The ZOrder of the control if it is a form, else of its nearest form
    // owner; 0 without one.
    static int GetFormZOrder(XControl* x_control);
    static XForm* GetActiveForm() { return active_form; }
    // The old form shows its inactive title bar (unless it is the
    // desktop); the new one becomes the hit area, shows its active title
    // bar and focuses its first tab stop. Null activates none.
    static void SetActiveForm(XForm* x_form);
    static int GetTitleBarHeight() { return title_bar_height; }
    static void SetTitleDragging(bool x_on) { title_dragging = x_on ? 1 : 0; }
    static bool IsTitleDragging() { return title_dragging != 0; }
    static int GetLiveForms() { return live_forms; }

    // Visible, active, painted. Hide: invisible.
    void Show();
    void Hide();

    // The client panel for FormStyle 1, else the client area (the form
    // itself unless set). Content goes there.
    XControl* GetClientArea() const;
    void SetClientArea(XControl* x_control);
    // A title bar gets the drag handlers bound; the two bars are stored.
    void SetTitleBar(XPanel* x_panel);
    void SetCaptionBar(XToolBar* x_bar) { this->caption_bar = x_bar; }
    void SetButtonBar(XToolBar* x_bar) { this->button_bar = x_bar; }
    // An adopted part that was deleted reads as the built-in one.
    XPanel* GetTitleBar() const;
    XToolBar* GetCaptionBar() const;
    XToolBar* GetButtonBar() const;
    XPanel* GetClientPanel() const;

    // Under the key one above the largest present (1 when empty); null
    // changes nothing. True either way.
    bool AddControl(XControl* x_control);
    // Removes the entry without deleting the control; a part it was
    // adopted as falls back to the form's built-in part.
    bool RemoveControl(XControl* x_control);
    // Deletes every owned control, children before their containers.
    void ClearControls();
    int GetControlCount() const { return static_cast<int>(this->controls.GetCount()); }

    void SetTag(void* x_tag) { this->tag = x_tag; }
    void* GetTag() const { return this->tag; }
    int GetFormStyle() const { return this->form_style; }

    void ShowActiveTitleBar();
    void ShowInactiveTitleBar();
    bool IsTitleBarActive() const { return this->title_bar_active != 0; }

    // Title-bar handlers; the context is the form.
    static void TitleBarMouseDown(void* x_form);
    static void TitleBarMouseMove(void* x_form);
    static void CaptionBarMouseMove(void* x_form);
    static void TitleBarMouseUp(void* x_form);
    static void TitleBarEnter(void* x_form);
    static void TitleBarLeave(void* x_form);
    static void ButtonBarClick(void* x_form);
    static void ButtonBarMouseDown(void* x_form);
    // The pointer is away from the window: a title-bar button it lit goes
    // dark, and lights again when the pointer moves back onto it.
    static void EndTitleButtonHover();

    // The picture of a name under "$CurrentDir\$XForm" (logged).
    static std::string PicturePath(const std::string& x_name);

protected:
    bool IsDesktop() const;
    // Draws background, title bar and client panel into the form's surface.
    void DrawParts();

private:
    void BuildTitleBar();
    void BuildButtonBar(bool x_no_minimise);
    void BuildCaptionBar(const std::string& x_caption);
    void BuildClientPanel();
    void ShowTitleBarPicture(bool x_active);
    // Forgets an adopted part that is being deleted or removed and puts
    // the built-in one back.
    void ForgetPart(const XControl* x_control);

    std::uint8_t created = 0;
    std::uint8_t changed = 0;
    std::uint8_t deferred = 0;
    ObjectMap<int, XControl> controls; // owns nothing: ClearControls deletes
    void* tag = nullptr;               // not owned
    XPanel* title_bar = nullptr;       // owned (the built-in one or an adopted owned control)
    XToolBar* caption_bar = nullptr;   // as the title bar
    XToolBar* button_bar = nullptr;    // as the title bar
    XPanel* client_panel = nullptr;    // owned; FormStyle 1 only
    XControl* client_area = nullptr;   // not owned; the form itself unless set
    // The parts the form built itself; the pointers above may name adopted
    // controls from a form file instead.
    XPanel* own_title_bar = nullptr;     // owned
    XToolBar* own_caption_bar = nullptr; // owned
    XToolBar* own_button_bar = nullptr;  // owned
    XPanel* own_client_panel = nullptr;  // owned
    int form_style = xfs_normal;
    int form_state = xfs_maximize;
    XProperty* form_style_property = nullptr; // owned by the property map
    XProperty* form_state_property = nullptr; // owned by the property map
    std::uint8_t title_bar_active = 0;

    inline static int live_forms = 0;
    inline static XForm* active_form = nullptr; // not owned
    inline static std::uint8_t title_dragging = 0;
    inline static int title_bar_height = 25;
};
