// One entry of a ranked list: a name and its score.
#pragma once

#include <cstdint>
#include <string>

class XRankedItem {
public:
    XRankedItem() = default;
    XRankedItem(std::string x_name, int32_t x_score);
    virtual ~XRankedItem() = default;

    std::string GetName() const { return this->name; }
    int32_t GetScore() const { return this->score; }

private:
    std::string name;
    int32_t score = 0;
};
