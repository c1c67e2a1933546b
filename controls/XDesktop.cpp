/*
 * Gates the composition of the root form. Outside the paint pass Paint only marks; PaintChanged
 * opens the pass, paints the marked controls, composes if needed and closes it again. The position
 * and size setters drop their argument and pass on 0 or the display size.
 */
#include "controls/XDesktop.h"

#include "controls/XPanel.h"
#include "controls/base/Composition.h"
#include "platform/XCanvas.h"
#include "platform/XEnvironment.h"

int XDesktop::GetScreenWidth()
{
    return XEnvironment::GetScreenWidth();
}
int XDesktop::GetScreenHeight()
{
    return XEnvironment::GetScreenHeight();
}

XDesktop::XDesktop(int x_left, int x_top, int x_width, int x_height, std::string x_caption, int x_unused, bool x_bare,
                   bool x_changed, int x_form_style, bool x_no_minimise)
    : XForm(nullptr, 0, x_left, x_top, x_width, x_height, std::move(x_caption), x_unused, x_bare, x_changed,
            x_form_style, x_no_minimise)
{
    current = this;
    // Until the last line of setup IsCreated answers false, and with updates off a Paint call
    // stops after marking.
    this->created = 0;
    this->update_enabled = 0;
    this->SetVisible(true);
    this->SetName("XDesktop");
    if (this->GetCanvas() != nullptr)
        this->GetCanvas()->SetVisible(true);
    this->SetScreenLayer(true);
    this->created = 1;
}

XDesktop::~XDesktop()
{
    // A desktop built later may have replaced this one, and its pointer must survive.
    if (current == this)
        current = nullptr;
}

void XDesktop::SetWidth(int /*x_width*/)
{
    XForm::SetWidth(GetScreenWidth());
}
void XDesktop::SetHeight(int /*x_height*/)
{
    XForm::SetHeight(GetScreenHeight());
}
void XDesktop::SetLeft(int /*x_left*/)
{
    XForm::SetLeft(0);
}
void XDesktop::SetTop(int /*x_top*/)
{
    XForm::SetTop(0);
}

void XDesktop::Paint()
{
    this->XControl::Invalidate(true);
    if (!IsPaintPass() || this->update_enabled == 0)
        return;
    XForm::Paint();
    this->OnPaint();
}

bool XDesktop::RepaintIfEnabled()
{
    if (this->update_enabled != 0)
        this->Paint();
    return true;
}

void XDesktop::PaintChanged(bool force)
{
    if (force)
        ComposeWholeNext();
    XControl::SetRendering(true);
    XControl::SetPaintPass(true);
    EnableUpdate();
    // PaintMarkedControls stands first so that it runs on forced frames too; with force first, the
    // short circuit would skip the marked controls.
    if (XControl::PaintMarkedControls() || force)
        RepaintIfEnabled();
    DisableUpdate();
    XControl::SetPaintPass(false);
    XControl::SetRendering(false);
}

void XDesktop::ComposeWholeNext()
{
    this->Composer().ComposeWholeNext();
}
