// The level tool's report: which checks a level fails, and how levels of a
// set are compared.
#include "tools/authoring/LevelReport.h"
#include "tools/authoring/LevelSolver.h"
#include "game/RuleBoard.h"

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

TEST(LevelReport, WhatTheShortestSolutionAsks)
{
    // A diamond walks four squares to the edge above its collector.
    const char* walk = "time 60\ngrid\n#0#0#0#0#0#0#0\n#0d1........#0\n#0#0#0#0#0..#0\n#0#0#0#0#0U1#0\n"
                       "#0#0#0#0#0#0#0\nmoves\n1,1 R\n2,1 R\n3,1 R\n4,1 R\n";
    const char* spheres = "time 60\ngrid\n" A_GRID "moves\n4,1 L\n1,1 R\n2,1 R\n3,1 R\n4,1 R\n";
    // The diamond's fall after the first move makes the second no plain step.
    const char* shelf = "time 60\ngrid\n#0#0#0#0#0#0\n#0d1..#0#0#0\n#0#0......#0\n#0#0#0#0U1#0\n#0#0#0#0#0#0\n"
                        "moves\n1,1 R\n2,2 R\n3,2 R\n";
    // The way to the collector starts away from it.
    const char* detour = "time 60\ngrid\n#0#0#0#0#0#0\n#0..d1#0#0#0\n#0..#0#0#0#0\n#0........#0\n"
                         "#0#0#0#0U1#0\n#0#0#0#0#0#0\nmoves\n2,1 L\n1,3 R\n2,3 R\n3,3 R\n";
    struct Case {
        const char* what;
        const char* text;
        int32_t number;
        int32_t pieces;
        const char* directions;
        int32_t plain;
        int32_t run;
        bool greedy;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"a walk may open the set", walk, 1, 1, "R", 3, 3, true, {}},
        {"a walk later on",
         walk,
         2,
         1,
         "R",
         3,
         3,
         true,
         {"a greedy player completes it", "the shortest solution moves one piece one way only"}},
        {"a walk where planning starts",
         walk,
         11,
         1,
         "R",
         3,
         3,
         true,
         {"a greedy player completes it", "the shortest solution moves one piece one way only",
          "3 of the shortest solution's 4 moves are plain steps"}},
        {"spheres cleared first", spheres, 10, 2, "R", 3, 3, false, {}},
        {"spheres cleared first, then a walk too long to plan",
         spheres,
         11,
         2,
         "R",
         3,
         3,
         false,
         {"3 of the shortest solution's 5 moves are plain steps"}},
        {"a fall breaks the steps", shelf, 1, 1, "R", 1, 1, true, {}},
        {"a detour the greedy player never takes", detour, 2, 1, "LR", 2, 2, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Authored a = Parse(c.text);
        LevelReport report = ReportLevel(a.level, a.moves, ReportLimits{});
        CheckQuestion(report, c.number);
        EXPECT_EQ(report.pieces_moved, c.pieces);
        EXPECT_EQ(report.directions, c.directions);
        EXPECT_EQ(report.plain_steps, c.plain);
        EXPECT_EQ(report.longest_plain_run, c.run);
        EXPECT_EQ(report.greedy_completes, c.greedy);
        EXPECT_EQ(report.problems.size(), c.problems.size());
        for (const std::string& problem : c.problems)
            EXPECT_TRUE(HasProblem(report, problem)) << problem;
    }

    // Five plain steps in a row are too long a run even among many moves.
    LevelReport long_run;
    long_run.shortest = 16;
    long_run.pieces_moved = 3;
    long_run.directions = "LR";
    long_run.plain_steps = 5;
    long_run.longest_plain_run = 5;
    CheckQuestion(long_run, 41);
    ASSERT_EQ(long_run.problems.size(), 1u);
    EXPECT_EQ(long_run.problems[0], "a run of 5 plain steps");
}

TEST(LevelReport, EachLessonIsNeeded)
{
    // The stone on the diamond burns whichever way the diamond leaves:
    // without it the way home is as long.
    const char* burns_anyway = "time 35\ngrid\n#4#4#4#4#4#4#4#4#4\n#4#4#4#4s2#4#4#4#4\n#4#4#4#4d4....#4#4\n"
                               "#4#4#4#4ff#4..#4#4\n#4#4#4#4#4......#4\n#4#4#4#4#4U4#4#4#4\n#4#4#4#4#4#4#4#4#4\n"
                               "moves\n4,2 R\n5,2 R\n6,4 L\n";
    // The sphere under the stone steps aside so the stone burns, and its
    // partner then follows it down: without the stone one move less.
    const char* burning_opens = "time 40\ngrid\n#4#4#4#4#4#4#4#4\n#4#4#4o1....#4#4\n#4#4#4#4#4s2#4#4\n"
                                "#4#4....d4o1..#4\n#4#4#4..#4ffU4#4\n#4#4#4#4#4#4#4#4\nmoves\n"
                                "3,1 R\n4,1 R\n5,3 R\n4,3 R\n5,3 R\n";
    // The second colour drops onto its collector once the first leaves.
    const char* colour_for_free = "time 40\ngrid\n#0#0#0#0#0#0\n#0....d2..#0\n#0....d1#0#0\n#0U1#0U2#0#0\n"
                                  "#0#0#0#0#0#0\nmoves\n3,2 L\n2,2 L\n";
    struct Case {
        const char* what;
        const char* text;
        int32_t number;
        std::vector<std::string> problems;
        std::vector<std::string> not_problems;
    };
    const Case cases[] = {
        {"a teaching level's stone that plays no part",
         burns_anyway,
         5,
         {"not needed: without Stone 2 at 4,1 the shortest solution is still 3 moves"},
         {}},
        {"later only whole groups count",
         burns_anyway,
         15,
         {"not needed: without every Stone"},
         {"not needed: without Stone 2"}},
        {"a stone that must burn", burning_opens, 5, {}, {"not needed"}},
        {"a colour delivered by the other's move, its collector left as a wall",
         colour_for_free,
         15,
         {"not needed: without the diamonds and collectors 2"},
         {"not needed: without the diamonds and collectors 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Authored a = Parse(c.text);
        LevelReport report = ReportLevel(a.level, a.moves, ReportLimits{});
        ASSERT_TRUE(report.completed);
        CheckQuestion(report, c.number);
        for (const std::string& problem : c.problems)
            EXPECT_TRUE(HasProblem(report, problem)) << problem;
        for (const std::string& problem : c.not_problems)
            EXPECT_FALSE(HasProblem(report, problem)) << problem;
    }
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
            EXPECT_TRUE(HasProblem(reports[1], c.problem))
                << (reports[1].problems.empty() ? "" : reports[1].problems[0]);
    }
}

TEST(LevelReport, TimeFollowsTheDifficultyAndGivesEachMoveTimeToThink)
{
    struct Case {
        int32_t time;
        int32_t moves;
        int32_t dead;
        int32_t aimless;
        int32_t number;
        const char* problem;
    };
    // A 10 s replay: 30 s and a group's allowance a move, times (1 + dead
    // share - half the aimless wins), within 15% or 5 s; from level 11 a
    // move gets at least 8 s, and the Time leaves at least that a move
    // after the replay. Dead states add no time of their own.
    const Case cases[] = {
        {50, 5, 0, 0, 5, ""}, // 10 + 20 + 5 x 4 in the first group
        {60, 5, 5, 0, 5, ""}, // half the states dead: 30 + 20 x 1.5
        {50, 5, 5, 0, 5, "Time 50 s is short of its budget of 60 s"},
        {40, 5, 0, 100, 5, ""}, // the aimless player always wins: 30 + 20 x 0.5
        {70, 5, 0, 0, 15, ""},  // 30 + 5 x 8: more than 5 x 3.6
        {60, 5, 0, 0, 15, ""},
        {59, 5, 0, 0, 15, "Time 59 s is short of its budget of 70 s"},
        {81, 5, 0, 0, 15, "Time 81 s is beyond its budget of 70 s"},
        {70, 5, 9, 0, 45, ""}, // 90% dead: 5 x 2.4 x 1.9 is still less than 5 x 8
        {124, 5, 9, 0, 45, "Time 124 s is beyond its budget of 70 s"},
        {170, 20, 0, 0, 45, ""}, // 30 + 20 x 8, and at least 10 + 20 x 8
        {165, 20, 0, 0, 45, "Time 165 s is short of its budget of 190 s (170-218)"},
        {43, 5, 0, 0, 10, ""}, // the first group's last level: 30 + 5 x 4 within 15%
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.time) + " s at level " + std::to_string(c.number));
        LevelReport report;
        report.time = c.time;
        report.replay_frames = 500;
        report.moves = c.moves;
        report.measured = true;
        report.live_states = 10;
        report.dead_states = c.dead;
        report.aimless_percent = c.aimless;
        CheckTime(report, c.number);
        if (std::string(c.problem).empty())
            EXPECT_TRUE(report.problems.empty()) << report.problems.front();
        else
            EXPECT_TRUE(HasProblem(report, c.problem)) << (report.problems.empty() ? "" : report.problems[0]);
        // A level whose search was capped is not judged.
        report.problems.clear();
        report.measured = false;
        CheckTime(report, c.number);
        EXPECT_TRUE(report.problems.empty());
    }
}

TEST(LevelReport, TheGraphOfRestingStates)
{
    // 0 leads to 1, 2 and 3; 1 and 2 to the completed 4; 3 to 5, where
    // no move starts.
    LevelGraph graph;
    graph.next = {{1, 2, 3}, {4}, {4}, {5}, {}, {}};
    graph.depth = {0, 1, 1, 1, 2, 2};
    graph.complete = {false, false, false, false, true, false};
    graph.whole = true;
    GraphMeasures m = MeasureGraph(graph, 3000, 10, kAimlessSeed);
    EXPECT_EQ(m.states, 5);
    EXPECT_EQ(m.dead, 2);
    EXPECT_EQ(m.shortest_orders, 2.0);
    EXPECT_EQ(m.aimless_runs, 3000);
    EXPECT_GT(m.aimless_wins, 1800); // two ways in three
    EXPECT_LT(m.aimless_wins, 2200);
    EXPECT_EQ(MeasureGraph(graph, 3000, 10, kAimlessSeed).aimless_wins, m.aimless_wins); // the seed fixes it
    EXPECT_EQ(MeasureGraph(graph, 100, 1, kAimlessSeed).aimless_wins, 0);                // one move is too few

    // A level: the diamond dragged left drops into a pit it never leaves.
    Authored a = Parse("time 60\ngrid\n#0#0#0#0#0\n#0..d1..#0\n#0..#0..#0\n#0#0#0U1#0\n#0#0#0#0#0\n"
                       "moves\n2,1 R\n");
    LevelReport report = ReportLevel(a.level, a.moves, ReportLimits{});
    EXPECT_TRUE(report.measured);
    EXPECT_EQ(report.live_states, 2);
    EXPECT_EQ(report.dead_states, 1);
    EXPECT_GT(report.aimless_percent, 40);
    EXPECT_LT(report.aimless_percent, 60);
    EXPECT_EQ(report.shortest_orders, 1.0);
    EXPECT_EQ(report.open_squares, 6);
    EXPECT_EQ(report.unentered, 2); // the pit and the square above it
    EXPECT_EQ(report.unentered_squares, (std::vector<std::string>{"1,1", "1,2"}));
    // Two spheres that can meet either way: two shortest orders.
    Authored b = Parse("time 60\ngrid\n" A_GRID "moves\n4,1 L\n1,1 R\n2,1 R\n3,1 R\n4,1 R\n");
    LevelReport spheres = ReportLevel(b.level, b.moves, ReportLimits{});
    EXPECT_EQ(spheres.shortest_orders, 2.0);
    EXPECT_TRUE(spheres.inert.empty());
    EXPECT_NE(std::find(spheres.shortest_mechanics.begin(), spheres.shortest_mechanics.end(), "sphere match"),
              spheres.shortest_mechanics.end());
    LevelReport capped = ReportLevel(a.level, a.moves, ReportLimits{40, 2});
    EXPECT_FALSE(capped.measured);
}

TEST(LevelReport, EveryPieceActsAndTheBoardFitsTheIdea)
{
    // A fire that bridges a pit is a wall: a block bridges it as well.
    Authored bridge = Parse("time 60\ngrid\n#0#0#0#0#0#0\n#0d1......#0\n#0#0ff#0..#0\n#0#0#0#0U1#0\n"
                            "#0#0#0#0#0#0\nmoves\n1,1 R\n2,1 R\n3,1 R\n");
    LevelReport walled = ReportLevel(bridge.level, bridge.moves, ReportLimits{});
    ASSERT_EQ(walled.inert.size(), 1u);
    EXPECT_EQ(PieceText(walled.inert[0]), "Fire 0 at 2,2");
    CheckPlay(walled, 3);
    EXPECT_TRUE(HasProblem(walled, "inert: a block in the place of Fire 0 at 2,2"));

    struct Case {
        const char* what;
        int32_t number;
        int32_t aimless;
        int32_t open;
        int32_t unentered;
        double orders;
        const char* problem; // "" for none
        int32_t colours = 1;
    };
    const Case cases[] = {
        {"a first-group level may play itself", 5, 90, 12, 6, 900, ""},
        {"the aimless player wins too often", 15, 30, 12, 0, 1, "the aimless player wins 30% (at most 25%)"},
        {"the allowance tightens", 45, 5, 12, 0, 1, "the aimless player wins 5% (at most 4%)"},
        {"just allowed", 45, 4, 12, 4, 500, ""},
        {"a third of the board unused", 15, 0, 12, 5, 1, "5 of 12 open squares are never entered"},
        {"a big board with an unused room", 25, 0, 40, 9, 1, "9 of 40 open squares are never entered"},
        {"parts that do not depend on each other", 45, 0, 12, 0, 501, "501 shortest move orders"},
        {"two colours that interleave freely", 25, 0, 12, 0, 13,
         "13 shortest move orders: the colours do not depend on each other", 2},
        {"two colours that depend on each other", 25, 0, 12, 0, 12, "", 2},
        {"one colour may be played in many orders", 25, 0, 12, 0, 100, ""},
        {"a first-group level of two colours", 5, 0, 12, 0, 100, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelReport report;
        report.measured = true;
        report.aimless_percent = c.aimless;
        report.open_squares = c.open;
        report.unentered = c.unentered;
        report.shortest_orders = c.orders;
        report.colours = c.colours;
        CheckPlay(report, c.number);
        if (std::string(c.problem).empty())
            EXPECT_TRUE(report.problems.empty()) << report.problems.front();
        else {
            EXPECT_EQ(report.problems.size(), 1u);
            EXPECT_TRUE(HasProblem(report, c.problem)) << (report.problems.empty() ? "" : report.problems[0]);
        }
    }
}

TEST(LevelReport, APieceWithoutAJob)
{
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::string> jobless;
    };
    const Case cases[] = {
        {"spheres that bar the way until they match",
         "time 60\ngrid\n" A_GRID "moves\n4,1 L\n1,1 R\n2,1 R\n3,1 R\n4,1 R\n",
         {}},
        // A block bridges the pit as well; an empty square lets the diamond in.
        {"a fire that bridges a pit",
         "time 60\ngrid\n#0#0#0#0#0#0\n#0d1......#0\n#0#0ff#0..#0\n#0#0#0#0U1#0\n#0#0#0#0#0#0\n"
         "moves\n1,1 R\n2,1 R\n3,1 R\n",
         {"Fire 0 at 2,2 as a block"}},
        // A sphere on a ledge that can only drop in the diamond's way.
        {"a sphere that only spoils",
         "time 60\ngrid\n#0#0#0#0#0#0#0\n#0#0#0#0#0o2#0\n#0d1......#0#0\n#0#0#0#0..#0#0\n#0#0#0#0U1#0#0\n"
         "#0#0#0#0#0#0#0\nmoves\n1,2 R\n2,2 R\n3,2 R\n",
         {"Sphere 2 at 5,1 as a block", "Sphere 2 at 5,1 as an empty square"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Authored a = Parse(c.text);
        LevelReport report = ReportLevel(a.level, a.moves, ReportLimits{});
        EXPECT_EQ(report.jobless, c.jobless);
        CheckPlay(report, 15);
        for (const std::string& piece : c.jobless)
            EXPECT_TRUE(HasProblem(report, "no job: " + piece)) << piece;
        report.problems.clear();
        CheckPlay(report, 5); // a teaching level is not asked
        EXPECT_FALSE(HasProblem(report, "no job"));
    }
}

TEST(LevelReport, AStateIsWhatThePlayerSees)
{
    // Either sphere may step to the other: the two pairs vanish on other
    // squares, and the row left behind looks the same.
    Authored a = Parse("time 60\ngrid\n" A_GRID "moves\n4,1 L\n");
    auto rest_after = [&a](const std::vector<LevelMove>& moves) {
        RuleBoard board;
        BuildRuleBoard(a.level, board);
        EXPECT_TRUE(board.RunUntilQuiet(5000));
        for (const LevelMove& m : moves) {
            EXPECT_TRUE(board.FrameWithMove(m.x, m.y, m.direction));
            EXPECT_TRUE(board.RunUntilQuiet(5000));
        }
        return RestingKey(board);
    };
    struct Case {
        const char* what;
        std::vector<LevelMove> first;
        std::vector<LevelMove> second;
        bool same;
    };
    const Case cases[] = {
        {"a pair vanished on other squares", {{4, 1, DirLeft}}, {{2, 1, DirRight}}, true},
        {"the diamond walked over the squares a pair left",
         {{4, 1, DirLeft}, {1, 1, DirRight}, {2, 1, DirRight}},
         {{2, 1, DirRight}, {1, 1, DirRight}, {2, 1, DirRight}},
         true},
        {"the diamond stands elsewhere", {{4, 1, DirLeft}, {1, 1, DirRight}}, {{4, 1, DirLeft}}, false},
        {"a sphere stands elsewhere", {{4, 1, DirRight}}, {}, false},
        {"the diamond delivered",
         {{4, 1, DirLeft}, {1, 1, DirRight}, {2, 1, DirRight}, {3, 1, DirRight}},
         {{4, 1, DirLeft}, {1, 1, DirRight}, {2, 1, DirRight}, {3, 1, DirRight}, {4, 1, DirRight}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rest_after(c.first) == rest_after(c.second), c.same);
    }
    // Every board the player can tell apart, once: the start; one sphere
    // on the collector with the diamond left of the other in the row (six
    // ways); the spheres gone with the diamond on one of four squares; the
    // diamond home.
    LevelReport report = ReportLevel(a.level, {}, ReportLimits{});
    EXPECT_EQ(report.rest_states, 12);
}

} // namespace
