// Every notice and question the program can show, read from the table the
// boxes take their texts from, shows whole inside its box at both display
// sizes; a sheet of them all at 800 by 600 for a person to look at.

#include "controls/ConfirmationDialog.h"
#include "controls/XForm.h"
#include "controls/XGraphButton.h"
#include "controls/XLabel.h"
#include "platform/BoxTexts.h"
#include "platform/PlayerNotices.h"
#include "screens/ScreenManager.h"
#include "tests/screens/HookedRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

using namespace qmtest;

namespace {

struct BoxText {
    std::string text;
    bool question = false;
    std::string where; // the table's text
};

// A part of a text its caller fills in: every screen's key, or a name as
// wide as a long one.
std::vector<std::string> Fillings(const std::string& filling)
{
    if (filling == "key")
        return ScreenManager::Keys();
    return {"MMMMMMMMMMMM"};
}

// Every row of the boxes' table, each filling filled in.
std::vector<BoxText> AllBoxTexts()
{
    std::vector<BoxText> found;
    for (const BoxTextRow& row : BoxTexts()) {
        if (row.filling == nullptr) {
            found.push_back({row.text, row.question, row.text});
            continue;
        }
        for (const std::string& filling : Fillings(row.filling))
            found.push_back({FilledBoxText(row.text, filling), row.question, row.text});
    }
    return found;
}

std::string TreeAt(const std::string& tag, const std::string& resolution)
{
    std::string tree = CopyTree(tag);
    if (resolution != "800 X 600")
        EditTreeFile(tree + "/Options/options.xml", "Value=\"800 X 600\"", "Value=\"" + resolution + "\"");
    return tree;
}

std::string Numbered(std::size_t index)
{
    std::string number = std::to_string(index + 1);
    return std::string(number.size() < 2 ? 1 : 0, '0') + number;
}

struct Seen {
    std::string text;
    std::string shown; // the visible lines, joined by a space
    int lines = 0;
    bool inside = true;
    std::string why;
};

// The box's visible lines: whole, and inside the box above its buttons.
Seen Look(ConfirmationDialog* box, const std::string& text)
{
    Seen seen;
    seen.text = text;
    if (box == nullptr || box->GetForm() == nullptr || !box->IsShown()) {
        seen.inside = false;
        seen.why = "no box shown";
        return seen;
    }
    XControl* client = box->GetForm()->GetClientArea();
    const int width = client != nullptr ? client->GetWidth() : box->GetForm()->GetWidth();
    const int bottom = box->GetYesButton()->GetTop();
    constexpr int margin = 15;
    for (XLabel* line : {box->GetLabel(), box->GetSecondLabel()}) {
        if (line == nullptr || !line->IsVisible())
            continue;
        ++seen.lines;
        seen.shown += (seen.shown.empty() ? "" : " ") + line->GetCaption();
        if (line->GetLeft() < margin || line->GetLeft() + line->GetWidth() > width - margin || line->GetTop() < 0 ||
            line->GetTop() + line->GetHeight() > bottom) {
            seen.inside = false;
            seen.why += "line at " + std::to_string(line->GetLeft()) + "," + std::to_string(line->GetTop()) + " of " +
                        std::to_string(line->GetWidth()) + " by " + std::to_string(line->GetHeight()) + " in " +
                        std::to_string(width) + " above " + std::to_string(bottom) + "; ";
        }
    }
    return seen;
}

// Shows each text in turn, a notice through the screen manager, a question
// in a question box of its own, and looks at it a frame later; with a
// folder, keeps a snapshot of each.
std::vector<Seen> ShowEach(const std::string& tree, const std::vector<BoxText>& texts, const std::string& shots = "")
{
    std::vector<Seen> seen;
    std::map<int, std::function<void()>> steps;
    // The pointer out of the way of the boxes.
    std::string script = shots.empty() ? "" : "2 move 795 595\n";
    std::vector<std::unique_ptr<ConfirmationDialog>> questions;
    int frame = 10;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const BoxText& t = texts[i];
        steps[frame] = [&, t] {
            if (t.question) {
                questions.push_back(
                    std::make_unique<ConfirmationDialog>(nullptr, t.text, ConfirmationDialog::kind_question));
                questions.back()->SetText(t.text);
                questions.back()->Show();
            } else {
                PostNotice(t.text, "a notice of the test");
            }
        };
        steps[frame + 2] = [&, t] {
            ConfirmationDialog* box = t.question ? questions.back().get() : ScreenManager::GetNoticeBox();
            seen.push_back(Look(box, t.text));
        };
        steps[frame + 4] = [&, t] {
            if (t.question)
                questions.back()->Hide();
            else if (ConfirmationDialog* box = ScreenManager::GetNoticeBox())
                ConfirmationDialog::OnYesOk(box);
        };
        if (!shots.empty()) {
            std::string name = std::regex_replace(t.text, std::regex("[^A-Za-z0-9]+"), "_");
            script += std::to_string(frame + 3) + " shot " + shots + "/" + (t.question ? "question_" : "notice_") +
                      Numbered(i) + "_" + name + ".png\n";
        }
        frame += 8;
    }
    HookedRun run(frame + 2, script, [&steps](int f) {
        if (auto step = steps.find(f); step != steps.end())
            step->second();
    });
    EXPECT_EQ(RunInTree(tree, run), 0);
    for (auto& box : questions)
        box.reset();
    return seen;
}

} // namespace

TEST(NoticeBoxes, TheTableHoldsTheKnownTexts)
{
    // A row's "*" stands for any filling.
    auto has = [](const std::string& text, bool question) {
        return std::any_of(BoxTexts().begin(), BoxTexts().end(), [&](const BoxTextRow& row) {
            std::string pattern = row.text;
            std::size_t at = pattern.find('*');
            if (row.question != question)
                return false;
            if (at == std::string::npos)
                return text == pattern;
            return text.size() > pattern.size() && text.compare(0, at, pattern, 0, at) == 0 &&
                   text.compare(text.size() - (pattern.size() - at - 1), std::string::npos, pattern, at + 1) == 0;
        });
    };
    for (const char* notice : {"OPTIONS FILE CANNOT BE READ", "SCORES FILE CANNOT BE READ", "CANNOT SHOW MAIN",
                               "CANNOT SHOW CONTROLLER SETUP", "PAUSE", "ACCESS DENIED!"})
        EXPECT_TRUE(has(notice, false)) << notice;
    for (const char* question : {"Retry level?", "Load other level?", "Return to main menu?", "Replace level_3?"})
        EXPECT_TRUE(has(question, true)) << question;
}

TEST(NoticeBoxes, EveryTextShowsWholeInsideItsBoxAtBothSizes)
{
    std::vector<BoxText> texts = AllBoxTexts();
    ASSERT_FALSE(texts.empty());
    for (const char* resolution : {"800 X 600", "1024 X 768"}) {
        SCOPED_TRACE(resolution);
        std::string tree = TreeAt(std::string("notice_boxes_") + resolution[0], resolution);
        std::vector<Seen> seen = ShowEach(tree, texts);
        ASSERT_EQ(seen.size(), texts.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE(texts[i].text + " (" + texts[i].where + ")");
            EXPECT_EQ(seen[i].shown, texts[i].text);
            EXPECT_TRUE(seen[i].inside) << seen[i].why;
            EXPECT_GE(seen[i].lines, 1);
        }
    }
}

// Pictures for a person to judge: every notice and question box at 800
// by 600.
TEST(NoticeBoxPictures, EveryBox)
{
    // Afresh: a text changed in the sources leaves no picture behind.
    std::string dir = BinaryDir() + "/snapshots/boxes";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::vector<BoxText> texts = AllBoxTexts();
    ShowEach(TreeAt("notice_pictures", "800 X 600"), texts, dir);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string name = std::regex_replace(texts[i].text, std::regex("[^A-Za-z0-9]+"), "_");
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + (texts[i].question ? "question_" : "notice_") + Numbered(i) +
                                            "_" + name + ".png"))
            << texts[i].text;
    }
}
