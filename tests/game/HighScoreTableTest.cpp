/*
 * Checks that the high score table keeps seven rows from best to worst, refuses scores that only
 * tie with the last row, and leaves a file's rows alone when a load or save goes wrong. The table
 * is used through static calls that need a living HighScoreTable object, so a test declares one,
 * loads a file, and then adds, lists or saves. Rows are read back through the record walk and
 * compared as plain scores. The failure cases also look at stderr and at the waiting player
 * notice, which outlives the object and is therefore cleared beforehand.
 */
#include "game/HighScoreTable.h"

#include "core/XRankedItem.h"
#include "support/InTreeTest.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include "core/PathAliases.h"
#include "host/Paths.h"
#include "host/Xslt.h"

#include "platform/PlayerNotices.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

class InTree : public qmtest::InTreeTest {
protected:
    InTree() : InTreeTest("high_scores", {"XXMLDatabase"}) {}
};

} // namespace

namespace {

// NextRecord(true) starts the walk and NextRecord(false) continues it until null, so the position
// is kept behind the static calls, not here. Empty rows count as 0: one entry of 900 gives 900 and
// six zeros.
std::vector<int> Scores()
{
    std::vector<int> scores;
    for (XRankedItem* item = HighScoreTable::NextRecord(true); item != nullptr;
         item = HighScoreTable::NextRecord(false)) {
        scores.push_back(item->GetScore());
    }
    return scores;
}

// A table file holding one entry, "best" with 900.
bool SaveBest(const std::string& file)
{
    // Has to exist before Load, which is refused without a holder. It is gone once the function
    // returns, so callers can declare their own.
    HighScoreTable holder;
    HighScoreTable::Load(file);
    HighScoreTable::Add("best", 900);
    return HighScoreTable::Save();
}

} // namespace

TEST(HighScoreTable, WithoutAHolderEverythingIsRefused)
{
    // Relies on no HighScoreTable object being alive; the other tests keep theirs in local scope.
    EXPECT_FALSE(HighScoreTable::Load("/nowhere/high_score.xml"));
    EXPECT_FALSE(HighScoreTable::Save());
    EXPECT_FALSE(HighScoreTable::Qualifies(1000));
    EXPECT_EQ(HighScoreTable::NextRecord(true), nullptr);
    HighScoreTable::Add("nobody", 5); // no crash
}

TEST_F(InTree, HighScoresFreshTableHasSevenEmptyRecordsAndAnyPositiveScoreQualifies)
{
    HighScoreTable holder;
    ASSERT_TRUE(HighScoreTable::Load(this->tree + "\\HighScore\\none.xml"));
    EXPECT_EQ(Scores(), std::vector<int>(7, 0));
    // A score has to beat the lowest row, which is 0 here, so 1 enters and 0 only ties.
    EXPECT_TRUE(HighScoreTable::Qualifies(1));
    EXPECT_FALSE(HighScoreTable::Qualifies(0));
}

TEST_F(InTree, HighScoresAddingKeepsTheBestSevenAndSavesThem)
{
    std::string file = this->tree + "\\HighScore\\high_score.xml";
    {
        // Ends with this block, so the rows checked after it can only come from the saved file.
        HighScoreTable holder;
        ASSERT_TRUE(HighScoreTable::Load(file));
        for (int score : {900, 700, 700, 600, 500, 400, 300}) {
            HighScoreTable::Add("p", score);
        }
        EXPECT_FALSE(HighScoreTable::Qualifies(300));
        EXPECT_TRUE(HighScoreTable::Qualifies(301));
        // The table is full with 300 at the bottom; a third 700 goes in above 600 and pushes the
        // 300 out.
        HighScoreTable::Add("new", 700);
        EXPECT_EQ(Scores(), (std::vector<int>{900, 700, 700, 700, 600, 500, 400}));
        ASSERT_TRUE(HighScoreTable::Save());
    }
    HighScoreTable holder;
    ASSERT_TRUE(HighScoreTable::Load(file));
    EXPECT_EQ(Scores(), (std::vector<int>{900, 700, 700, 700, 600, 500, 400}));
}

// A damaged table is kept aside and told once; a failed save is told and
// the table shows what the file holds.
TEST_F(InTree, HighScoresDamagedFilesAreKeptAndFailedSavesUndone)
{
    std::string file = this->tree + "\\HighScore\\high_score.xml";
    ASSERT_TRUE(SaveBest(file));
    std::string native = host::NativePath(file);
    std::string whole = qmtest::ReadWholeFile(native);
    // Without its last bytes the XML lacks its proper end. The temporary stream closes at the end
    // of the statement, so the cut file is on disk before Load.
    std::ofstream(native, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() - 20);
    ClearNotices();
    {
        HighScoreTable holder;
        qmtest::StderrCapture captured;
        ASSERT_TRUE(HighScoreTable::Load(file));
        EXPECT_NE(captured.Take().find("kept as"), std::string::npos);
        // TakeNotice removes what it returns, so the next check shows that no second notice was
        // waiting.
        EXPECT_EQ(TakeNotice(), "SCORES FILE DAMAGED");
        EXPECT_FALSE(HasNotice());
        EXPECT_TRUE(std::filesystem::exists(native + ".damaged"));
        EXPECT_EQ(Scores(), std::vector<int>(7, 0));
    }

    HighScoreTable holder;
    // Load accepts a path with nothing behind it; the missing folder matters only when Save tries
    // to write.
    ASSERT_TRUE(HighScoreTable::Load(this->tree + "\\no_such_folder\\high_score.xml"));
    HighScoreTable::Add("lost", 500);
    qmtest::StderrCapture captured;
    EXPECT_FALSE(HighScoreTable::Save());
    captured.Take();
    EXPECT_EQ(TakeNotice(), "SCORES NOT SAVED");
    EXPECT_EQ(Scores(), std::vector<int>(7, 0)) << "the row that was not saved is gone";
}

TEST(HighScoreTable, NamesLoseTheCharactersANameMayNotHold)
{
    EXPECT_EQ(HighScoreTable::CleanName("<Enter name>"), "Enter name");
    // Refused characters are dropped, not replaced, so no gap stays behind. A name made only of
    // them ends up empty.
    EXPECT_EQ(HighScoreTable::CleanName("a.b-c"), "abc");
    EXPECT_EQ(HighScoreTable::CleanName("O'Neil_=|"), "O'Neil_=|");
    EXPECT_EQ(HighScoreTable::CleanName("~!@#$%^&*()-+[]{}<>?/\\\":;.,"), "");
}

// A table whose data sets did not read (its sheet is missing) shows no
// rows; its save is refused and told, and the file keeps its rows.
TEST_F(InTree, HighScoresThatDidNotReadWholeAreNeverWrittenOver)
{
    std::string file = this->tree + "\\HighScore\\high_score.xml";
    ASSERT_TRUE(SaveBest(file));
    std::string native = host::NativePath(file);
    std::string saved = qmtest::ReadWholeFile(native);
    std::string sheet = host::NativePath(this->tree) + "/XXMLDatabase/Default/get_table_datasets.xsl";
    std::string good_sheet = qmtest::ReadWholeFile(sheet);
    std::filesystem::remove(sheet);
    // Sheets are kept in memory once read; without this the removed sheet could still be served
    // from there.
    host::XsltSheet::ForgetAll();
    ClearNotices();
    {
        HighScoreTable holder;
        HighScoreTable::Load(file);
        HighScoreTable::Add("other", 500);
        qmtest::StderrCapture captured;
        EXPECT_FALSE(HighScoreTable::Save());
        EXPECT_NE(captured.Take().find("did not read whole"), std::string::npos);
        EXPECT_EQ(TakeNotice(), "SCORES NOT SAVED");
    }
    EXPECT_EQ(qmtest::ReadWholeFile(native), saved);
    std::ofstream(sheet, std::ios::binary | std::ios::trunc) << good_sheet;
    // Makes the next Load read the sheet that was just put back.
    host::XsltSheet::ForgetAll();
    HighScoreTable holder;
    ASSERT_TRUE(HighScoreTable::Load(file));
    EXPECT_EQ(Scores(), (std::vector<int>{900, 0, 0, 0, 0, 0, 0}));
}
