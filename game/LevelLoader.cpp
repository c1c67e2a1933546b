/*
 * Moves a level between its file and the board. Loading is spread over many calls of
 * LoadLevelFile: the first opens a reader and copies the header into the level state, each call
 * then turns at most one row into a cell, and a last one reports whether the check value matched.
 * The reader, the load state and the failure text are shared here, so one level loads at a time.
 * Saving goes the other way in one call and closes the reader first.
 */
#include "game/LevelLoader.h"

#include "controls/base/EventHandler.h"
#include "core/NumberText.h"
#include "core/XPathResolver.h"
#include "game/GameBoard.h"
#include "game/GameCell.h"
#include "game/GameRules.h"
#include "game/LevelFile.h"
#include "game/PieceKinds.h"
#include "host/Paths.h"
#include "platform/AnimationLibrary.h"
#include "platform/OptionsStore.h"

#include <algorithm>
#include <memory>

namespace {

LevelLoadState load_state = LevelLoadState::Closed;
LevelOpenResult file_result = LevelOpenResult::Opened;
std::string file_error;
int32_t cells_made = 0;
std::unique_ptr<LevelReader> reader;

// The animations a piece of the TypeID will need, loaded while the level
// is read; null for a code without any.
const char* PreloadAliasOf(int32_t type_id)
{
    switch (type_id) {
    case 2: return "$CurrentDir\\$StoneAnimation";
    case 4: return "$CurrentDir\\$SphereAnimation";
    case 5: return "$CurrentDir\\$BubbleAnimation";
    case 6: return "$CurrentDir\\$FireAnimation";
    case 7: return "$CurrentDir\\$DiamondAnimation";
    case 8:
    case 9: return "$CurrentDir\\$TeleportProgressAnimation";
    default: return nullptr;
    }
}

bool HasVariantAnimations(int32_t type_id)
{
    // For these codes MakeCell passes the row's ID to the preload; for the others it passes -1.
    return type_id == 2 || type_id == 4 || type_id == 7;
}

void ReadControllerKeys()
{
    ControllerKeys& keys = TheLevel().keys;
    keys.left = StrToInt(OptionsStore::GetOption("Main\\Options\\Controller\\Left"));
    keys.right = StrToInt(OptionsStore::GetOption("Main\\Options\\Controller\\Right"));
    keys.up = StrToInt(OptionsStore::GetOption("Main\\Options\\Controller\\Up"));
    keys.down = StrToInt(OptionsStore::GetOption("Main\\Options\\Controller\\Down"));
    keys.select = StrToInt(OptionsStore::GetOption("Main\\Options\\Controller\\Select"));
}

void Fail(const std::string& why, LevelOpenResult result = LevelOpenResult::Damaged)
{
    // Without a reader LoadLevelFile returns false from here on, so one bad row ends the load.
    // Cells made before it are not removed here.
    reader.reset();
    load_state = LevelLoadState::Failed;
    file_result = result;
    file_error = why;
}

void OpenLevel()
{
    // The grid is emptied before the name is tested, so a refused or damaged level leaves no cells
    // of the previous one behind.
    ClearGrid();
    cells_made = 0;
    file_result = LevelOpenResult::Opened;
    file_error.clear();
    reader.reset();
    if (!IsValidLevelName(TheLevel().name)) {
        Fail("the level name \"" + TheLevel().name + "\" is not a plain name of 1 to 32 letters, digits, _ or -");
        return;
    }
    auto opened = std::make_unique<LevelReader>();
    LevelOpenResult result = opened->Open(LevelFilePath(TheLevel().name));
    if (result != LevelOpenResult::Opened) {
        // GetError refers to a string inside opened, which lives until this function returns; Fail
        // resets the shared reader, not this one.
        Fail(opened->GetError(), result);
        return;
    }
    const LevelData& header = opened->GetHeader();
    SetLevelSize(header.size_x, header.size_y);
    SetLevelTime(header.time);
    SetLevelGravitation(header.gravitation);
    SetLevelCheckSum(header.checksum);
    // The reader is published last, once the level state holds the header, so a non-null reader
    // means that size and time are set.
    reader = std::move(opened);
    load_state = LevelLoadState::Reading;
}

void MakeCell(GameBoard* board, const LevelRow& row)
{
    GameCell* cell = board->AddCell(row.x, row.y);
    if (cell == nullptr)
        return;
    ++cells_made;
    cell->SetTransparentColor(0);
    cell->SetTransparent(true);
    cell->HoldDrawing(true);
    cell->SetParam(row.id);
    cell->SetKind(KindOfTypeId(row.type_id));
    cell->HoldDrawing(false);
    if (const char* alias = PreloadAliasOf(row.type_id)) {
        XPathResolver resolver;
        AnimationLibrary::PreloadByPrefix(resolver.ResolvePath(alias), HasVariantAnimations(row.type_id) ? row.id : -1);
    }
    cell->SetGridXY(static_cast<uint32_t>(row.x), static_cast<uint32_t>(row.y));
    if (GetBoardMode() == kBoardModeEditorLoad)
        cell->SetEventHandler(ev_click, new EventHandler(&OnEditorCellClick, cell), nullptr);
}

} // namespace

host::WriteResult SaveLevelFile()
{
    if (TheLevel().name.empty())
        return {true, {}};
    GameBoard* board = TheLevel().level_board;
    if (board == nullptr)
        return {false, "there is no level board to save"};
    // The writer replaces the level database: no level stays open.
    CloseLevelFile();
    LevelData level;
    level.name = TheLevel().name;
    level.size_x = GetLevelSizeX();
    level.size_y = GetLevelSizeY();
    level.time = GetLevelTime();
    level.gravitation = TheLevel().gravitation;
    for (int32_t x = 0; x < std::min(level.size_x, GameBoard::kGridSize); ++x)
        for (int32_t y = 0; y < std::min(level.size_y, GameBoard::kGridSize); ++y) {
            const GameCell* cell = board->CellAt(x, y);
            if (cell == nullptr)
                continue;
            LevelRow row;
            row.x = x;
            row.y = y;
            row.type_id = TypeIdOfKind(cell->GetKind());
            row.id = cell->GetParam();
            level.rows.push_back(row);
        }
    host::WriteResult written = WriteLevelFile(LevelFilePath(level.name), level);
    if (written)
        SetLevelCheckSum(level.checksum);
    return written;
}

bool LoadLevelFile(bool first)
{
    if (first) {
        ReadControllerKeys();
        if (!TheLevel().name.empty())
            OpenLevel();
    }
    // False also stands for a failed load, so a caller tells it from rows still to come by
    // GetLevelLoadState.
    GameBoard* board = TheLevel().level_board;
    if (board == nullptr || reader == nullptr)
        return false;
    // The end is tested before a row is read, so finishing takes a call of its own: a file with 4
    // usable rows makes a cell in calls 1 to 4 and returns true in call 5. The reader stays open,
    // which lets further calls return true again.
    if (reader->AtEnd()) {
        load_state = LevelLoadState::Complete;
        board->SetCheckSumOk(reader->ChecksumMatches());
        board->SyncCells();
        board->Invalidate();
        return true;
    }
    LevelRow row;
    if (!reader->ReadRow(row))
        return false;
    // A piece without pictures for its ID would be invisible and still act.
    const PieceIdRange* range = FindPieceIdRange(row.type_id);
    // Codes without a range pass unchecked. Code 4 allows IDs 1..6, so a sphere with ID 7 fails
    // the whole load instead of being skipped.
    if (range != nullptr && (row.id < range->low || row.id > range->high)) {
        Fail(host::NativePath(LevelFilePath(TheLevel().name)) + ": the " + range->piece + " at " + IntToStr(row.x) +
             "," + IntToStr(row.y) + " has the " + range->value + " " + IntToStr(row.id) + ", not one of " +
             IntToStr(range->low) + ".." + IntToStr(range->high));
        return false;
    }
    MakeCell(board, row);
    return false;
}

void CloseLevelFile()
{
    // Failed survives the close, so the reason can still be read after the board is gone.
    reader.reset();
    if (load_state != LevelLoadState::Failed)
        load_state = LevelLoadState::Closed;
}

LevelLoadState GetLevelLoadState()
{
    return load_state;
}
const std::string& GetLevelFileError()
{
    return file_error;
}
LevelOpenResult GetLevelOpenResult()
{
    return load_state == LevelLoadState::Failed ? file_result : LevelOpenResult::Opened;
}
int32_t GetLoadedCellCount()
{
    return cells_made;
}
