/*
 * Gives the program one shared record list behind static functions. Constructing a HighScoreTable
 * creates the list and destroying it frees it; outside that span the functions find a null list
 * and return false or null, or do nothing.
 */
#include "screens/HighScoreTable.h"

#include "core/XRankedItem.h"
#include "core/XRankedList.h"

#include <cstdio>
#include <limits>

XRankedList* HighScoreTable::list = nullptr;

HighScoreTable::HighScoreTable()
{
    // Freeing the previous list first keeps a repeated construction from leaking it; any record
    // pointers taken from the old list become invalid.
    delete HighScoreTable::list;
    HighScoreTable::list = new XRankedList();
}

HighScoreTable::~HighScoreTable()
{
    delete HighScoreTable::list;
    HighScoreTable::list = nullptr;
}

bool HighScoreTable::Load(std::string path)
{
    return HighScoreTable::list != nullptr && HighScoreTable::list->Load(path);
}

bool HighScoreTable::Save()
{
    if (HighScoreTable::list == nullptr) {
        return false;
    }
    if (!HighScoreTable::list->Save()) {
        std::fprintf(stderr, "quellmark: the high scores could not be saved\n");
        return false;
    }
    return true;
}

// Finds the lowest stored score and requires the new one to beat it: with a lowest of 100, 100
// fails and 101 passes. An empty list leaves the limit at the largest int32_t, so no score
// qualifies.
bool HighScoreTable::Qualifies(int32_t score)
{
    if (HighScoreTable::list == nullptr) {
        return false;
    }
    int32_t low = std::numeric_limits<int32_t>::max();
    for (XRankedItem* item = NextRecord(true); item != nullptr; item = NextRecord(false)) {
        low = std::min(low, item->GetScore());
    }
    return score > low;
}

// Passing true starts a walk and false continues it. The caller holds no position, so two walks
// must not be interleaved.
XRankedItem* HighScoreTable::NextRecord(bool first)
{
    return HighScoreTable::list == nullptr ? nullptr : HighScoreTable::list->Next(first);
}

// Drops the listed punctuation and keeps everything else, spaces included: "A.B-1" becomes "AB1".
// A name made only of such characters comes out empty.
std::string HighScoreTable::CleanName(const std::string& name)
{
    static const std::string removed = "~!@#$%^&*()-+[]{}<>?/\\\":;.,";
    std::string clean;
    for (char c : name) {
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
