// The piece kinds of the board with their flags, the level file's type
// codes and the direction codes: plain data shared by the rules, the cell
// control, the level files and the editor.
#pragma once

#include <cstdint>

enum PieceKind : int32_t {
    Fly = 0, // empty square
    Block = 1,
    Sphere = 2,
    Stone = 3,
    Fire = 4,
    Bubble = 5,
    TeleportSource = 6,
    TeleportDestination = 7,
    Diamond = 10,
    Collector = 11,
};

// Diamonds and collectors carry a colour, 1 to kColourCount, as their ID.
constexpr int32_t kColourCount = 4;

enum Direction : int32_t {
    DirLeft = 0,
    DirRight = 1,
    DirUp = 2,
    DirDown = 3,
    DirNone = 4,
};

// The kind map a cell of the kind is listed in; the rule passes walk them.
enum class KindMap { None, Spheres, StonesAndFires, Teleports, Collectors };

struct PieceFlags {
    PieceKind kind;
    const char* name;
    bool movable;
    bool falls;
    bool enterable;
    bool enterable_by_default;
    KindMap map;
};

// The flags of a listed kind; null for 8, 9 and every other value (setting
// such a kind leaves a cell's flags as they were).
const PieceFlags* FindPieceFlags(int32_t kind);

// Only spheres and diamonds are moved by the player.
bool IsPlayerMovable(int32_t kind);

// The level file's TypeID codes (also the editor's tool codes). A code
// outside 1..9 reads as Fly.
PieceKind KindOfTypeId(int32_t type_id);
// -1 for a kind without a code (8, 9, unlisted).
int32_t TypeIdOfKind(int32_t kind);

// The IDs a piece of a TypeID may carry (a picture variant, a colour or a
// teleport pair, each with its pictures in the tree), with the words a
// message names them by ("sphere", "colour"). Null for a code whose ID is
// never looked at (empty square, bubble, fire, unknown codes).
struct PieceIdRange {
    int32_t type_id;
    const char* piece;
    const char* value;
    int32_t low, high;
};
const PieceIdRange* FindPieceIdRange(int32_t type_id);

// Square moved one step in the direction; any other code keeps the square.
inline void StepInDirection(int32_t direction, int32_t& x, int32_t& y)
{
    switch (direction) {
    case DirLeft: --x; break;
    case DirRight: ++x; break;
    case DirUp: --y; break;
    case DirDown: ++y; break;
    default: break;
    }
}
