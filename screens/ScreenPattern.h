// What every screen shares at its edges: the lower and upper panels that
// start out of view and slide in on a 20 ms timer, after which the caption
// label drops in; the dressing of menu lists; and the handlers that move
// between screens. Handlers are plain functions whose context is the
// screen's MenuFormControls; each does nothing when its context or its
// control is null, and none touches the screen after asking for a switch.
#pragma once

#include "screens/FormLayouts.h"

class XCustomListView;

// Event kinds the screens bind.
inline constexpr int kClickEvent = 12;
inline constexpr int kTimerEvent = 13;

using ScreenHandler = void (*)(void* context);

// Hover and pushed fonts like the normal one with the green-blue texture,
// no bevels or borders, the border pictures on every item. `place` runs
// between the font step and the items step (the main menu centres its
// list there).
void DecorateMenuList(XCustomListView* list, void (*place)(XCustomListView* list) = nullptr);

// Hides the caption, moves the panels out of view and binds the slide to
// the lower panel's timer event. `freeze` switches position updates off
// on both panels first (the main menu).
void SetUpPanels(MenuFormControls& c, ScreenHandler slide, bool freeze);
// The 20 ms slide timer on the lower panel; the constructor's last step.
void StartSlide(MenuFormControls& c);

void BindClick(XControl* control, ScreenHandler handler, MenuFormControls* context);

void SlideInPanels(void* context);
void SlideInMainPanels(void* context);
void OpenScreenOfClickedItem(void* context);
void BackToMain(void* context);
void BackToOptions(void* context);

// The caption of the list's pushed item; empty when there is none.
std::string PushedCaption(XCustomListView* list);
