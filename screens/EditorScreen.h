// The level editor ("EDITOR"): a board of cells, nine palettes of pieces,
// six edits (name, time, gravitation, check value, width, height) and the
// Save, Load and Create buttons. A palette click picks the tool and its
// variant; a cell click places it. Everything but the form file's panels,
// caption and Cancel button is made in code and handed to the desktop's
// owned controls, so the next switch deletes it.
#pragma once

#include "screens/FormLayouts.h"

#include <cstdint>
#include <string>

class ConfirmationDialog;
class GameBoard;
class XEdit;
class XGraphButton;
class XLabel;
class XPanel;
class XToolBar;

class EditorScreen : public EditorForm {
public:
    explicit EditorScreen(XControl* owner);
    ~EditorScreen() override;

    // Shows a message under the buttons (what a click did, or why it did
    // nothing): one line when it fits, else two, in a smaller font if
    // need be, never wider than the status's width.
    void ShowStatus(const std::string& text);
    // The whole message last shown.
    const std::string& GetStatus() const { return this->status_text; }
    // Only the palette item last picked stays pushed: every other palette
    // lets go of its item.
    void ReleaseOtherPalettes(const XToolBar* picked);
    // The squares of the level size drawn under the cells (hidden while
    // the level has no size).
    void ShowLevelGrid();
    // A load reads one row per tick; Save and Create wait for its end.
    bool IsLoading() const { return this->load_timer_id != 0; }
    // Keeps the load's timer (0: none runs); Save and Create show and act
    // as off while one runs.
    void SetLoading(int32_t timer_id);
    // The editor that is shown, or null (one exists at a time).
    static EditorScreen* GetShown();

    XGraphButton* save_button = nullptr;
    XGraphButton* load_button = nullptr; // also the load timer's target
    XGraphButton* create_button = nullptr;
    XEdit* level_name_edit = nullptr;
    XEdit* time_edit = nullptr;
    XEdit* gravitation_edit = nullptr;
    XEdit* checksum_edit = nullptr;
    XEdit* size_x_edit = nullptr;
    XEdit* size_y_edit = nullptr;
    XPanel* block_panel = nullptr;
    XToolBar* block_bar = nullptr;
    XPanel* stone_panel = nullptr;
    XToolBar* stone_bar = nullptr;
    XPanel* sphere_panel = nullptr;
    XToolBar* sphere_bar = nullptr;
    XPanel* bubble_panel = nullptr;
    XToolBar* bubble_bar = nullptr;
    XPanel* fire_panel = nullptr;
    XToolBar* fire_bar = nullptr;
    XPanel* collector_panel = nullptr;
    XToolBar* collector_bar = nullptr;
    XPanel* diamond_panel = nullptr;
    XToolBar* diamond_bar = nullptr;
    XPanel* source_panel = nullptr;
    XToolBar* source_bar = nullptr;
    XPanel* destination_panel = nullptr;
    XToolBar* destination_bar = nullptr;
    GameBoard* board = nullptr;
    int32_t load_timer_id = 0; // 0 while no load runs
    int32_t y_offset = 0;      // 0 at 800 pixels wide, else 100
    XLabel* status_label = nullptr;
    XLabel* status_more_label = nullptr; // the second line of a long message
    std::string status_text;
    XPanel* grid_panel = nullptr; // a child of the board, under its cells
    std::string loading_name;     // the level a running load reads
    std::string time_at_load;     // the Time edit's text when that load began
    // Asks before a Save replaces a level file that exists; built at the
    // first such Save. replace_name is the level it asks about, and the
    // name a Save may then replace once (set after Yes).
    ConfirmationDialog* replace_box = nullptr; // owned
    std::string replace_name;
    bool replace_confirmed = false;

private:
    void MakeEdits();
    void MakeButtons();
    // Narrows a palette reaching past the screen's right edge to its items,
    // then moves it left as far as it still must.
    static void KeepInsideScreen(XPanel* panel, XToolBar* bar);
    void MakeBoard();
    void MakePalettes();
    void MakeStatusLine();
    void SetUpEditorPanels();
};

// 100 for any screen width but 800: the edits and buttons move down and
// the board grows by that much.
int32_t EditorYOffset(int screen_width);
// The gravitation code of an edit's word ("up" 2, "down" 3, "left" 0,
// "right" 1, "none" 4), compared exactly; -1 for any other text.
int32_t EditorGravitationCode(const std::string& word);
// The word of a gravitation code; empty for a code without one.
std::string EditorGravitationWord(int32_t code);
// The tool's name for the status line ("Sphere 2").
std::string EditorToolName(int32_t tool, int32_t variant);

// Palette click: the tool number is the template argument (1 to 9), the
// context the palette's tool bar.
template <int32_t Tool>
void EditorSelectTool(void* context);

void SlideInEditorPanel(void* context);
void EditorCreateLevel(void* context);
void EditorSaveLevel(void* context);
void EditorLoadLevel(void* context);
void EditorLoadTick(void* context);
// The change handler of the replace question: Yes saves, No keeps the file.
void EditorReplaceAnswered(void* context);
