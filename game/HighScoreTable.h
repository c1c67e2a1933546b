// The high-score holder: the seven best (name, score) records of
// "high_score.xml", one process-wide ranked list that start-up creates
// with the holder and loads, and that shutdown deletes with it.
#pragma once

#include "core/XObject.h"

#include <cstdint>
#include <string>

class XRankedItem;
class XRankedList;

class HighScoreTable : public XObject {
public:
    // Replaces the class-wide list by eight empty records.
    HighScoreTable();
    ~HighScoreTable() override;

    // False without a list. A file that does not read completely is kept
    // aside as "high_score.xml.damaged" and the player is told once.
    static bool Load(std::string path);
    // False without a list or when the file could not be written: the
    // player is told, and the list is read again from the file, so a new
    // row that was not saved is gone.
    static bool Save();
    // The score beats the seventh record (strictly); false without a list.
    static bool Qualifies(int32_t score);
    // The seven records best first, then null; first restarts. The list
    // owns them.
    static XRankedItem* NextRecord(bool first);
    // Adds the name without the characters a name may not hold.
    static void Add(std::string name, int32_t score);
    // The name as Add stores it.
    static std::string CleanName(const std::string& name);

private:
    static XRankedList* list; // owned by the live holder
    static std::string path;  // of the last Load
};
