// The high-score table ("HIGH SCORES"): the seven records, best first, one
// per list item as "name : score"; the list takes no clicks. Cancel goes
// back to the main menu.
#pragma once

#include "screens/FormLayouts.h"

#include <string>

class HighScoresScreen : public ScoresForm {
public:
    explicit HighScoresScreen(XControl* parent);
    ~HighScoresScreen() override = default;
};

// The caption of one record's row.
std::string HighScoreRow(const std::string& name, int score);

void HighScoresItemClick(void* context);
