// The state of the level played or edited, in one place: the boards, the
// level's size and file values, the controller keys, the editor's tool,
// the repaint request, the highlight square, the selection and the drag,
// and the game's score and level to play (which outlive a level). The
// board, its cells, the level files, the play screen and the editor meet
// here; the free functions of GameBoard.h and GameRules.h forward to it.
//
// One instance (TheLevel) lives for the whole process. Its pointers own
// nothing: each is cleared by the destructor of what it names.
#pragma once

#include "game/CellPosition.h"
#include "game/PieceKinds.h"

#include <cstdint>
#include <string>

class DiamondIndicator;
class GameBoard;
class GameCell;
class GameScreen;

// The play screen's pause, called by the board's Pause key.
using PauseHook = void (*)(GameScreen* screen);

// Scan codes of the controller keys; 0 (no key) until a level file is opened.
struct ControllerKeys {
    int32_t left = 0;
    int32_t right = 0;
    int32_t up = 0;
    int32_t down = 0;
    int32_t select = 0;
};

struct LevelState {
    // The board the level reader fills and ClearGrid empties; set by the
    // board's constructor, cleared by its destructor.
    GameBoard* level_board = nullptr;
    // The board the rules act on, published when play or editing starts.
    GameBoard* current_board = nullptr;
    // The level's size in squares and the values of its file.
    int32_t width = 0;
    int32_t height = 0;
    int32_t time = 0; // seconds
    int32_t gravitation = DirDown;
    int32_t checksum = 0;
    std::string name; // base name of the level file (no folder, no ".xml")
    ControllerKeys keys;
    bool select_held = false;
    // The screen the Pause key pauses and its pause; both set by the screen.
    GameScreen* game_screen = nullptr;
    PauseHook pause_hook = nullptr;
    // The editor's tool (a level file TypeID code 0..9) and its variant.
    int32_t editor_tool = 0;
    int32_t editor_variant = 0;
    bool repaint_requested = false;
    // The mouse drag and the key carry: a press took a piece and no
    // release has ended the drag yet; where the press was; a piece is
    // carried with the Select key.
    bool drag_in_progress = false;
    int press_x = 0;
    int press_y = 0;
    bool carrying = false;
    // The size the gravity sweep uses: 25 by 25 until play publishes the
    // level's own.
    int32_t board_size_x = 25;
    int32_t board_size_y = 25;
    int32_t board_mode = 0;
    // The main loop runs the game step only while this is set.
    bool round_running = false;
    DiamondIndicator* diamond_indicator = nullptr; // the play screen's
    // The cell the player holds for a key carry or a mouse drag.
    GameCell* selected_object = nullptr;
    bool refresh_flag = false;
    CellPosition cursor_square; // the square of the highlight
    int32_t score = 0;
    int32_t current_level = 1; // the level the play screen loads; no range check

    // Every value back to its start. Only while no board, cell, screen or
    // indicator exists: it forgets them without telling them.
    void Reset() { *this = LevelState(); }
};

// The one instance.
LevelState& TheLevel();
