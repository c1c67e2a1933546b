// The level chooser ("LOAD GAME"): a drop-down box names the group of ten
// levels, the number list the level inside it, and an "AutoSave" check box
// edits "Main\Load\AutoSave". The highest level that may be started is the
// one whose progress code "Main\Load\Code" holds, and level 1 is always
// open; OK starts the chosen level on the play screen or shows the notice
// "ACCESS DENIED!" and stays; Cancel returns to the main menu. Both store
// the AutoSave choice and save the options file.
#pragma once

#include "screens/FormLayouts.h"

#include <cstdint>
#include <string>

class ConfirmationDialog;
class LevelCodeTable;
class XCheckBox;
class XComboBox;
class XImage;

class LoadGameScreen : public LoadForm {
public:
    explicit LoadGameScreen(XControl* parent);
    ~LoadGameScreen() override;

    // Group index of the text (one of the five names exactly; anything
    // else counts as group 0) times 10 plus the number text's value.
    static int32_t LevelGroupIndex(std::string group, std::string number);
    // " Introdution " ... " Advanced "; empty outside 0..4.
    static std::string LevelGroupName(int32_t index);
    // The highest level that may be started for the stored code: the
    // code's level, and at least 1.
    static int32_t HighestLevelOf(int32_t code_level);
    // Where the chooser opens for a highest level: the group index and the
    // number (1..10) of that level brought into 1..50.
    static void PreselectionOf(int32_t highest, int32_t& group, int32_t& number);

    XImage* list_frame_image = nullptr;  // owned by the form
    XComboBox* group_combo = nullptr;    // owned by the form
    XCheckBox* autosave_check = nullptr; // owned by the form
    int32_t highest_level = 1;
    LevelCodeTable* code_table = nullptr;      // owned
    ConfirmationDialog* message_box = nullptr; // owned
    int32_t shown_level = 1;
    int32_t list_offset = 0;

private:
    void StyleNumberList(int32_t number);
    void MakeAutoSaveCheck(bool autosave);
    void MakeGroupCombo(int32_t group);
    void MakeListFrame();
};

// Shows the notice unless another box is in front.
void ShowAccessDenied(LoadGameScreen* screen);

// Handlers; the context is the screen (as its MenuFormControls).
void LoadGameMessageClosed(void* context);
void LoadGameCancel(void* context);
void LoadSelectedLevel(void* context);
