// The fixed progress codes: one 32-character code of capitals and digits
// per level 1..100. The play screen stores the code of the level reached
// and the level chooser maps it back; each builds its own table.
#pragma once

#include "core/ObjectMap.h"
#include "core/XObject.h"

#include <cstdint>
#include <string>

struct LevelCodeRecord {
    LevelCodeRecord(int32_t x_level, std::string x_code);

    int32_t level;
    std::string code;
};

class LevelCodeTable : public XObject {
public:
    static constexpr int32_t kLevels = 100;

    LevelCodeTable();
    ~LevelCodeTable() override;

    // The level of the record whose code equals the text exactly (case
    // counts); 0 for none and for "".
    int32_t LevelOf(const std::string& code);
    // The level's code; "" outside 1..100.
    std::string CodeOf(int32_t level);

private:
    ObjectMap<int32_t, LevelCodeRecord> records; // owns the records
};
