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

// The caption of one record's row. A character of the name that the fonts
// have no glyph for (a tab, "\xE9", or one above U+00FF held as its UTF-8
// sequence) is shown as one "?", so that every row can be drawn.
std::string HighScoreRow(const std::string& name, int score);

void HighScoresItemClick(void* context);
