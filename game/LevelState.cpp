/*
 * Holds the single LevelState that TheLevel hands out by reference.
 */
#include "game/LevelState.h"

namespace {

LevelState level_state;

} // namespace

LevelState& TheLevel()
{
    return level_state;
}
