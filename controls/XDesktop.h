// The one root form: it covers the display, every screen is loaded into
// it, the drawn cursor and the dialogs are its children, and its surface
// is the device's back buffer. Its title bar drags, minimises and closes
// the program's window. It paints only while the rendering lets it.
#pragma once

#include "controls/XForm.h"

#include "host/Surface.h"

#include <cstdint>
#include <string>
#include <vector>

class XDesktop : public XForm {
public:
    // The form part has no owner and ZOrder 0; the five values after the
    // caption go to the form (ignored, bare, changed, FormStyle, no
    // minimise). The last desktop constructed is the one GetDesktop hands out.
    XDesktop(int x_left, int x_top, int x_width, int x_height, std::string x_caption, int x_unused, bool x_bare,
             bool x_changed, int x_form_style, bool x_no_minimise);
    ~XDesktop() override;

    bool IsCreated() override { return this->created != 0; }
    void SetCreated(bool value) override { this->created = value ? 1 : 0; }
    // The size always follows the display, the position stays 0, 0.
    void SetWidth(int x_width) override;
    void SetHeight(int x_height) override;
    void SetLeft(int x_left) override;
    void SetTop(int x_top) override;
    // Marks; composes only in the paint pass while update is enabled, and
    // then only the parts where a child changed, moved, came or went since
    // the last composition (all of it when the desktop's own look or the
    // back buffer changed otherwise, or when asked to).
    void Paint() override;
    // The next composition covers the whole desktop.
    void ComposeWholeNext();

    void EnableUpdate() { this->update_enabled = 1; }
    void DisableUpdate() { this->update_enabled = 0; }
    bool RepaintIfEnabled();
    // The frame's paint pass: the marked controls, then the desktop's
    // composition when any was painted or (force) the whole picture is due.
    void PaintChanged(bool force);

    static XDesktop* GetDesktop() { return current; }
    // The display size from the resolution option.
    static int GetScreenWidth();
    static int GetScreenHeight();

private:
    std::uint8_t created = 0;
    std::uint8_t update_enabled = 0;

    inline static XDesktop* current = nullptr; // not owned: the environment owns it
};
