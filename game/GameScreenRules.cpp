/*
 * Turns plain numbers into the play screen's decisions and texts, with no state kept between
 * calls. On a tick JudgeLevel picks how a level ends and EndMessage words it; DecideAfterEnd is
 * asked afterwards, with tries and level already updated. The board is placed by its natural size
 * first and cut to the limits last.
 */
#include "game/GameScreenRules.h"

#include "core/NumberText.h"
#include "game/GameRules.h"

#include <algorithm>

namespace {

// Centred with the free space halved; no free space counts as 0.
int CentreIn(int outer, int content)
{
    int free = outer - content;
    return free > 0 ? free / 2 : 0;
}

} // namespace

std::string LevelFileBaseName(int32_t level)
{
    return "level_" + IntToStr(level);
}

std::string LevelLabelText(int32_t level)
{
    int32_t l = level < 1 ? 1 : level;
    // Level 10 gives 9 / 10 + 1 and 9 % 10 + 1, so "L: 1\10".
    return "L: " + IntToStr((l - 1) / 10 + 1) + "\\" + IntToStr((l - 1) % 10 + 1);
}

BoardRect PlaceBoard(int32_t size_x, int32_t size_y, int screen_width, const std::string& resolution)
{
    int natural_width = (size_x + 1) * 41 + 11;
    int natural_height = size_y * 41 + 8;
    size_t cross = resolution.find('X');
    int area_width = StrToInt(resolution.substr(0, cross)) - 200;
    int area_height = cross == std::string::npos ? -200 : StrToInt(resolution.substr(cross + 1)) - 200;
    BoardRect rect;
    // 10 by 10 squares in "800 X 600" are 462 by 418: left is (600 - 462) / 2 = 69, the height
    // exceeds 400 so top is 115, and at width 800 the height is cut to 380.
    rect.left = CentreIn(area_width, natural_width);
    rect.top = CentreIn(area_height, natural_height) + 115;
    bool small = screen_width == 800;
    rect.width = std::min(natural_width, small ? 600 : 800);
    rect.height = std::min(natural_height, small ? 380 : 580);
    return rect;
}

LevelEnd JudgeLevel(bool all_delivered, bool time_is_zero, int32_t tries, int32_t level)
{
    if (all_delivered) {
        return level >= kLevelCount ? LevelEnd::GameComplete : LevelEnd::Complete;
    }
    if (time_is_zero) {
        // This try is counted as spent: 2 tries give TimeOut, 1 gives GameOver.
        return tries - 1 > 0 ? LevelEnd::TimeOut : LevelEnd::GameOver;
    }
    return LevelEnd::None;
}

std::string EndMessage(LevelEnd end)
{
    switch (end) {
    case LevelEnd::TimeOut: return "!!! TIME IS OUT !!!";
    case LevelEnd::GameOver: return "!!! GAME OVER !!!";
    case LevelEnd::Complete: return "!!! LEVEL COMPLETE !!!";
    case LevelEnd::GameComplete: return "!!! GAME COMPLETE !!!";
    case LevelEnd::None: break;
    }
    return "";
}

AfterEnd DecideAfterEnd(int32_t tries, int32_t current_level)
{
    if (tries <= 0 || current_level > kLevelCount) {
        return AfterEnd::LeaveGame;
    }
    return AfterEnd::LoadLevel;
}

bool ShouldStoreProgressCode(bool auto_save, int32_t reached_level, int32_t stored_level)
{
    return auto_save ? reached_level > stored_level : reached_level > stored_level + 4;
}
