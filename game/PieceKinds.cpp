/*
 * Keeps the constant tables of the pieces and searches them. Kinds and TypeIDs are two separate
 * numberings, joined by kKindOfTypeId: TypeID 2 is a stone while kind 2 is a sphere. The find
 * functions return pointers into the static tables, which the caller does not own and which stay
 * valid for the whole run.
 */
#include "game/PieceKinds.h"

namespace {

constexpr PieceFlags kPieceFlags[] = {
    {Fly, "Fly", false, false, true, true, KindMap::None},
    {Block, "Block", false, false, false, false, KindMap::None},
    {Sphere, "Sphere", true, true, false, false, KindMap::Spheres},
    {Stone, "Stone", true, true, false, false, KindMap::StonesAndFires},
    {Fire, "Fire", true, true, false, false, KindMap::StonesAndFires},
    {Bubble, "Bubble", true, false, false, false, KindMap::None},
    {TeleportSource, "TeleportSource", true, true, false, false, KindMap::Teleports},
    {TeleportDestination, "TeleportDestination", true, true, false, false, KindMap::Teleports},
    {Diamond, "Diamond", true, true, false, false, KindMap::None},
    {Collector, "Collector", true, true, false, false, KindMap::Collectors},
};

// Indexed by TypeID.
constexpr PieceKind kKindOfTypeId[] = {
    Fly, Block, Stone, Collector, Sphere, Bubble, Fire, Diamond, TeleportSource, TeleportDestination,
};

constexpr PieceIdRange kIdRanges[] = {
    {1, "block", "variant", 0, 14},
    {2, "stone", "variant", 1, 3},
    {3, "collector", "colour", 1, kColourCount},
    {4, "sphere", "colour", 1, 6},
    {7, "diamond", "colour", 1, kColourCount},
    {8, "teleport source", "pair number", 1, 3},
    {9, "teleport destination", "pair number", 1, 3},
};

} // namespace

const PieceIdRange* FindPieceIdRange(int32_t type_id)
{
    for (const PieceIdRange& range : kIdRanges)
        if (range.type_id == type_id)
            return &range;
    return nullptr;
}

const PieceFlags* FindPieceFlags(int32_t kind)
{
    for (const PieceFlags& flags : kPieceFlags)
        if (flags.kind == kind)
            return &flags;
    return nullptr;
}

bool IsPlayerMovable(int32_t kind)
{
    return kind == Sphere || kind == Diamond;
}

PieceKind KindOfTypeId(int32_t type_id)
{
    // Tested before indexing, as the table has just ten entries; 0 needs no lookup because its
    // entry is Fly as well.
    if (type_id < 1 || type_id > 9)
        return Fly;
    return kKindOfTypeId[type_id];
}

int32_t TypeIdOfKind(int32_t kind)
{
    // Searches the same table by value: kind 2 (Sphere) stands at index 4, so 4 is returned. Each
    // kind stands there once, so the answer is unique.
    for (int32_t code = 0; code <= 9; ++code)
        if (kKindOfTypeId[code] == kind)
            return code;
    return -1;
}
