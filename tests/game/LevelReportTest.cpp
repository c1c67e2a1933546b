// The level tool's report: which checks a level fails, and how levels of a
// set are compared.
#include "tools/authoring/LevelReport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Spheres of one colour bar the diamond's way to its collector.
#define A_GRID "#0#0#0#0#0#0#0\n#0d1o2..o2..#0\n#0#0#0#0#0..#0\n#0#0#0#0#0U1#0\n#0#0#0#0#0#0#0\n"

struct Authored {
    LevelData level;
    std::vector<LevelMove> moves;
};

Authored Parse(const std::string& text, const std::string& name = "level_1")
{
    Authored a;
    std::string error;
    EXPECT_TRUE(ParseLevelText(text, name, a.level, a.moves, error)) << error;
    return a;
}

bool HasProblem(const LevelReport& report, const std::string& start)
{
    return std::any_of(report.problems.begin(), report.problems.end(),
                       [&](const std::string& p) { return p.rfind(start, 0) == 0; });
}

bool Uses(const LevelReport& report, const std::string& mechanic)
{
    return std::find(report.mechanics.begin(), report.mechanics.end(), mechanic) != report.mechanics.end();
}

TEST(LevelReport, ChecksOfOneLevel)
{
    struct Case {
        const char* what;
        const char* text;
        const char* problem; // "" for a level that passes
        int32_t untouched;
    };
    const Case cases[] = {
        {"the spheres block the diamond until they match",
         "time 60\ngrid\n" A_GRID "moves\n4,1 L\n1,1 R\n2,1 R\n3,1 R\n4,1 R\n", "", 0},
        {"a stone in a corner plays no part",
         "time 60\ngrid\n#0#0#0#0#0\n#0d1....#0\n#0#0#0..#0\n#0s1#0U1#0\n#0#0#0#0#0\nmoves\n1,1 R\n2,1 R\n",
         "does not matter: Stone", 1},
        {"a fire that bridges a pit matters untouched",
         "time 60\ngrid\n#0#0#0#0#0#0\n#0d1......#0\n#0#0ff#0..#0\n#0#0#0#0U1#0\n#0#0#0#0#0#0\n"
         "moves\n1,1 R\n2,1 R\n3,1 R\n",
         "", 1},
        {"spheres that touch at the start vanish before any move",
         "time 60\ngrid\n#0#0#0#0#0#0\n#0d1..o2o2#0\n#0#0..#0#0#0\n#0#0U1#0#0#0\n#0#0#0#0#0#0\nmoves\n1,1 R\n",
         "before the first move: sphere match", 2},
        {"moves that leave the diamond short",
         "time 60\ngrid\n#0#0#0#0#0\n#0d1....#0\n#0#0#0..#0\n#0#0#0U1#0\n#0#0#0#0#0\nmoves\n1,1 R\n",
         "the recorded moves do not complete it", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Authored a = Parse(c.text);
        LevelReport report = ReportLevel(a.level, a.moves, ReportLimits{});
        if (std::string(c.problem).empty())
            EXPECT_TRUE(report.problems.empty()) << report.problems.front();
        else
            EXPECT_TRUE(HasProblem(report, c.problem));
        EXPECT_EQ(static_cast<int32_t>(report.untouched.size()), c.untouched);
    }
}

TEST(LevelReport, MechanicsAndOpennessOfTheMoves)
{
    Authored a = Parse("time 60\ngrid\n" A_GRID "moves\n4,1 L\n1,1 R\n2,1 R\n3,1 R\n4,1 R\n");
    LevelReport report = ReportLevel(a.level, a.moves, ReportLimits{});
    EXPECT_TRUE(Uses(report, "drag"));
    EXPECT_TRUE(Uses(report, "fall"));
    EXPECT_TRUE(Uses(report, "sphere match"));
    EXPECT_FALSE(Uses(report, "teleport"));
    EXPECT_EQ(report.shortest, 5);
    EXPECT_GT(report.rest_states, 5);
    EXPECT_FALSE(report.states_capped);
    EXPECT_EQ(report.pieces["Sphere"], 2);

    // The stone on the diamond drops onto the fire once the diamond leaves.
    Authored b = Parse("time 60\ngrid\n#0#0#0#0#0#0\n#0#0s1#0#0#0\n#0#0d1..#0#0\n#0#0ff..#0#0\n#0#0#0U1#0#0\n"
                       "#0#0#0#0#0#0\nmoves\n2,2 R\n");
    LevelReport burnt = ReportLevel(b.level, b.moves, ReportLimits{});
    EXPECT_TRUE(burnt.start_events.empty());
    EXPECT_TRUE(Uses(burnt, "stone on fire"));
    EXPECT_TRUE(burnt.problems.empty()) << burnt.problems.front();

    // With the search capped, the count is a lower bound and says so.
    LevelReport capped = ReportLevel(a.level, a.moves, ReportLimits{40, 2});
    EXPECT_TRUE(capped.states_capped);
}

TEST(LevelReport, RepeatsAndNearCopiesAcrossTheSet)
{
    const char* base = "time 60\ngrid\n" A_GRID;
    struct Case {
        const char* what;
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"mirrored with other colours and walls",
         "time 60\ngrid\n#3#3#3#3#3#3#3\n#3..o5..o5d4#3\n#3..#3#3#3#3#3\n#3U4#3#3#3#3#3\n#3#3#3#3#3#3#3\n",
         "repeats level_1 (mirrored)"},
        {"shifted inside a larger frame",
         "time 60\ngrid\n#0#0#0#0#0#0#0#0\n#0#0#0#0#0#0#0#0\n#0#0d1o2..o2..#0\n#0#0#0#0#0#0..#0\n"
         "#0#0#0#0#0#0U1#0\n#0#0#0#0#0#0#0#0\n",
         "repeats level_1 (equal)"},
        {"one square changed",
         "time 60\ngrid\n#0#0#0#0#0#0#0\n#0d1o2..o2..#0\n#0..#0#0#0..#0\n#0#0#0#0#0U1#0\n#0#0#0#0#0#0#0\n",
         "nearly a copy of level_1"},
        {"another puzzle",
         "time 60\ngrid\n#0#0#0#0#0#0#0\n#0d1..o2o3..#0\n#0bbff#0#0..#0\n#0#0#0#0#0U1#0\n#0#0#0#0#0#0#0\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<LevelData> levels{Parse(base, "level_1").level, Parse(c.text, "level_2").level};
        std::vector<LevelReport> reports(2);
        CompareLevels(levels, reports);
        EXPECT_TRUE(reports[0].problems.empty());
        if (std::string(c.problem).empty())
            EXPECT_TRUE(reports[1].problems.empty());
        else
            EXPECT_TRUE(HasProblem(reports[1], c.problem)) << (reports[1].problems.empty() ? "" : reports[1].problems[0]);
    }
}

TEST(LevelReport, TimeGivesRoomButStaysAChallengeAtTheEnd)
{
    struct Case {
        int32_t time;
        int64_t replay_frames;
        int32_t moves;
        bool last_group;
        const char* problem;
    };
    const Case cases[] = {
        {60, 500, 5, false, ""}, // 10 s replay: at least 40 s
        {30, 500, 5, false, "Time 30 s leaves no room"},
        {40, 50, 10, false, "Time 40 s leaves no room"}, // a quick replay of many moves
        {300, 500, 5, false, ""},
        {300, 500, 5, true, "Time 300 s is no challenge"}, // at most 70 s
        {60, 500, 5, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        LevelReport report;
        report.time = c.time;
        report.replay_frames = c.replay_frames;
        report.moves = c.moves;
        CheckTime(report, c.last_group);
        if (std::string(c.problem).empty())
            EXPECT_TRUE(report.problems.empty());
        else
            EXPECT_TRUE(HasProblem(report, c.problem));
    }
}

} // namespace
