/*
 * Keeps one process-wide ranked list and its file path, and turns load and save failures into
 * notices to the player. A holder must exist first, since its constructor makes the list; without
 * a list the static methods that need it return false or null or do nothing. Load remembers the
 * path, which a failed Save uses to go back to the file's contents.
 */
#include "game/HighScoreTable.h"

#include "core/XOptions.h"
#include "core/XRankedItem.h"
#include "core/XRankedList.h"
#include "host/FileBytes.h"
#include "host/Paths.h"
#include "platform/BoxTexts.h"
#include "platform/PlayerNotices.h"

#include <limits>
#include <set>

XRankedList* HighScoreTable::list = nullptr;
std::string HighScoreTable::path;

HighScoreTable::HighScoreTable()
{
    // Records handed out by NextRecord belong to the old list and die with it.
    delete HighScoreTable::list;
    HighScoreTable::list = new XRankedList();
}

HighScoreTable::~HighScoreTable()
{
    delete HighScoreTable::list;
    HighScoreTable::list = nullptr;
}

bool HighScoreTable::Load(std::string x_path)
{
    if (HighScoreTable::list == nullptr) {
        return false;
    }
    HighScoreTable::path = x_path;
    bool loaded = HighScoreTable::list->Load(x_path);
    const XOptions& file = HighScoreTable::list->GetOptions();
    // Each copy kept aside is told once; a file that could not be moved is
    // told once a run.
    static std::set<std::string> told;
    const std::string& copy = file.GetDamagedCopy();
    if (file.IsDamagedFileKept() && (!copy.empty() || told.insert(x_path).second)) {
        PostNotice(box_text::kScoresDamaged,
                   "the high-score file " + host::NativePath(x_path) + " does not read; " +
                       (copy.empty() ? std::string("it is left as it is") : "it is kept as " + host::NativePath(copy)) +
                       " and the table starts empty");
    }
    // Told once a run: a failed save reads the file again.
    static std::set<std::string> told_unreadable;
    // The folder test below shares this set, so a path gets at most one of the two notices in a
    // run.
    if (file.IsUnreadable() && told_unreadable.insert(x_path).second)
        PostNotice(box_text::kScoresUnreadable, "the high-score file " + host::NativePath(x_path) +
                                                    " cannot be read; it is left as it is and the table starts empty");
    // A folder that is none takes no save either: told at the start.
    if (host::FolderIsNoFolder(x_path) && told_unreadable.insert(x_path).second)
        PostNotice(box_text::kScoresUnreadable, "the high-score file " + host::NativePath(x_path) +
                                                    " cannot be there: " + host::FolderOf(host::NativePath(x_path)) +
                                                    " is not a folder; the table starts empty and no score is saved");
    return loaded;
}

bool HighScoreTable::Save()
{
    if (HighScoreTable::list == nullptr) {
        return false;
    }
    if (!HighScoreTable::list->Save()) {
        PostNotice(box_text::kScoresNotSaved, host::NotSavedWords("the high scores", HighScoreTable::path,
                                                                  HighScoreTable::list->GetOptions().GetSaveRefusal()));
        // The table shows what the file holds: the new row goes.
        std::string saved_path = HighScoreTable::path;
        // Load fills the list that is there, so a fresh one goes in first; record pointers taken
        // before a failed save are no longer valid.
        delete HighScoreTable::list;
        HighScoreTable::list = new XRankedList();
        Load(saved_path);
        return false;
    }
    return true;
}

bool HighScoreTable::Qualifies(int32_t score)
{
    if (HighScoreTable::list == nullptr) {
        return false;
    }
    // An empty list leaves low at the largest int32_t, which no score exceeds. With a lowest score
    // of 50, 50 fails and 51 qualifies.
    int32_t low = std::numeric_limits<int32_t>::max();
    // This restarts the list's own walk, so do not call it in the middle of another NextRecord
    // loop.
    for (XRankedItem* item = NextRecord(true); item != nullptr; item = NextRecord(false)) {
        low = std::min(low, item->GetScore());
    }
    return score > low;
}

XRankedItem* HighScoreTable::NextRecord(bool first)
{
    return HighScoreTable::list == nullptr ? nullptr : HighScoreTable::list->Next(first);
}

std::string HighScoreTable::CleanName(const std::string& name)
{
    static const std::string removed = "~!@#$%^&*()-+[]{}<>?/\\\":;.,";
    std::string clean;
    for (char c : name) {
        // "A#b c" becomes "Ab c"; a name of removed characters alone becomes empty, and Add still
        // passes it on.
        if (removed.find(c) == std::string::npos) {
            clean += c;
        }
    }
    return clean;
}

void HighScoreTable::Add(std::string name, int32_t score)
{
    if (HighScoreTable::list != nullptr) {
        HighScoreTable::list->Add(CleanName(name), score);
    }
}
