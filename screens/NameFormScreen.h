// The name entry ("NAME FORM") that a game with a qualifying score leads
// to: the player types a name over the prompt "<Enter name>" (the first
// key that edits clears the prompt), the score stands at the right end of
// the edit. OK stores the name with the current score, saves the table,
// sets the score to 0 and shows the high scores; Enter does the same and
// returns to the main menu; Cancel stores nothing.
#pragma once

#include "screens/FormLayouts.h"

inline constexpr const char* kNamePrompt = "<Enter name>";

class NameFormScreen : public NameForm {
public:
    explicit NameFormScreen(XControl* parent);
    ~NameFormScreen() override = default;
};

// Handlers; the context is the screen (as its MenuFormControls).
void NameFormOk(void* context);
void NameFormKey(void* context);
// Event 10 of the edit: clears the untouched prompt before a key that
// types, deletes or pastes is applied.
void NameFormClearPrompt(void* context);
