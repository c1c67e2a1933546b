/*
 * Checks three parts of the headless runner without starting the program: the command line, the
 * input script and the frame time summary. Literal input goes in, and the parsed fields, events or
 * text are compared. For the two parsers, refused input must return false and give a reason, and a
 * refused script must also leave no events behind.
 */
#include "runner/FrameStats.h"
#include "runner/InputScript.h"
#include "runner/RunnerOptions.h"

#include <gtest/gtest.h>

TEST(RunnerOptions, DefaultsAndEveryOption)
{
    RunnerOptions o;
    std::string error;
    ASSERT_TRUE(ParseRunnerOptions({}, o, error));
    EXPECT_EQ(o.frames, 500);
    EXPECT_EQ(o.device, 2);
    EXPECT_FALSE(o.window);

    // The same object is parsed into again, so given values must replace the defaults checked
    // above.
    ASSERT_TRUE(ParseRunnerOptions({"--root", "/tree", "--frames", "100", "--device", "3", "--window", "--real-time",
                                    "--input", "in.txt", "--shot", "7:/tmp/a.png", "--trace", "t.txt", "--audio-log",
                                    "a.txt", "--stats", "--frame-log", "f.txt"},
                                   o, error))
        << error;
    EXPECT_EQ(o.root, "/tree");
    EXPECT_EQ(o.frames, 100);
    EXPECT_EQ(o.device, 3);
    EXPECT_TRUE(o.window && o.real_time && o.stats);
    EXPECT_EQ(o.input_file, "in.txt");
    ASSERT_EQ(o.shots.size(), 1u);
    EXPECT_EQ(o.shots[0].first, 7);
    EXPECT_EQ(o.shots[0].second, "/tmp/a.png");
    EXPECT_EQ(o.trace_file, "t.txt");
    EXPECT_EQ(o.audio_log_file, "a.txt");
    EXPECT_EQ(o.frame_log_file, "f.txt");

    // Only --stats-from is given here; it has to switch stats on by itself. The next block expects
    // the same of --check-repaint-every and check_repaint.
    RunnerOptions from;
    ASSERT_TRUE(ParseRunnerOptions({"--stats-from", "300"}, from, error)) << error;
    EXPECT_TRUE(from.stats);
    EXPECT_EQ(from.stats_from, 300);

    RunnerOptions every;
    ASSERT_TRUE(ParseRunnerOptions({"--check-repaint-every", "10"}, every, error)) << error;
    EXPECT_TRUE(every.check_repaint);
    EXPECT_EQ(every.check_repaint_every, 10);

    RunnerOptions area;
    ASSERT_TRUE(ParseRunnerOptions({"--shot-area", "0,12,95,140"}, area, error)) << error;
    EXPECT_EQ(area.shot_area.x, 0);
    EXPECT_EQ(area.shot_area.y, 12);
    EXPECT_EQ(area.shot_area.width, 95);
    EXPECT_EQ(area.shot_area.height, 140);
}

TEST(RunnerOptions, BadArgumentsAreRefusedWithAReason)
{
    // The cases cover a missing value, zero, trailing letters, a number outside the range, a
    // half-given pair, an unknown option, and an area with too few or too many numbers, a negative
    // corner or no height.
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"},
        {"--frames", "0"},
        {"--frames", "12x"},
        {"--device", "4"},
        {"--shot", "7"},
        {"--shot", "x:a"},
        {"--shot", "3:"},
        {"--bogus"},
        {"--stats-from"},
        {"--stats-from", "0"},
        {"--check-repaint-every"},
        {"--check-repaint-every", "0"},
        {"--frame-log"},
        {"--shot-area", "1,2,3"},
        {"--shot-area", "1,2,3,0"},
        {"--shot-area", "-1,2,3,4"},
        {"--shot-area", "1,2,3,4,5"},
    };
    for (const auto& args : cases) {
        RunnerOptions o;
        std::string error;
        EXPECT_FALSE(ParseRunnerOptions(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(InputScript, LinesBecomeEventsOfTheirFrame)
{
    InputScript script;
    std::string error;
    // The shot of frame 5 is written first but must come out last. The text also mixes in a
    // comment, an empty line and a carriage return before a newline, which must not disturb the
    // events.
    ASSERT_TRUE(script.Parse("# a comment\n"
                             "5 shot /tmp/five.png\n"
                             "5 move 100 200\r\n"
                             "\n"
                             "5 press left\n"
                             "6 release right\n"
                             "7 keydown 28\n"
                             "8 keyup 156\n"
                             "9 close\n"
                             "10 minimize\n"
                             "11 restore\n",
                             error))
        << error;
    std::vector<ScriptEvent> five = script.EventsOf(5);
    ASSERT_EQ(five.size(), 3u);
    EXPECT_EQ(five[0].verb, ScriptVerb::Move);
    EXPECT_EQ(five[0].x, 100);
    EXPECT_EQ(five[0].y, 200);
    EXPECT_EQ(five[1].verb, ScriptVerb::Press);
    EXPECT_FALSE(five[1].right);
    EXPECT_EQ(five[2].verb, ScriptVerb::Shot) << "shots come after the frame's input";
    EXPECT_EQ(five[2].path, "/tmp/five.png");
    EXPECT_TRUE(script.EventsOf(6)[0].right);
    // Key events carry their key code in x, the field a move uses for its column.
    EXPECT_EQ(script.EventsOf(7)[0].x, 28);
    EXPECT_EQ(script.EventsOf(8)[0].verb, ScriptVerb::KeyUp);
    EXPECT_EQ(script.EventsOf(9)[0].verb, ScriptVerb::Close);
    EXPECT_EQ(script.EventsOf(10)[0].verb, ScriptVerb::Minimize);
    EXPECT_EQ(script.EventsOf(11)[0].verb, ScriptVerb::Restore);
    EXPECT_TRUE(script.EventsOf(12).empty());
}

TEST(InputScript, ABadLineIsNamedAndNothingOfItsTextIsKept)
{
    // Frame 0 and key 256 are refused, as are unknown words, missing values and words left over
    // after a complete command.
    const char* cases[] = {"1 move 3",    "0 close", "x close", "1 press middle", "1 keydown 256", "1 jump",
                           "1 close now", "1 shot",  "1"};
    for (const char* text : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(std::string("1 close\n") + text + "\n", error)) << text;
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
        EXPECT_TRUE(script.Empty()) << text;
    }
}

TEST(FrameStats, MedianPercentileAndMax)
{
    FrameStats stats;
    EXPECT_EQ(stats.Line(), "frames 0 work_ms_median 0.000 work_ms_p95 0.000 work_ms_max 0.000");
    // With the values 1 to 20 the median is the lower of the two middle ones, 10 and not 10.5, and
    // the 95th percentile is the nineteenth value, since 95 percent of 20 is 19.
    for (int i = 1; i <= 20; ++i) {
        stats.Add(i);
    }
    EXPECT_EQ(stats.Median(), 10);
    EXPECT_EQ(stats.Percentile(95), 19);
    EXPECT_EQ(stats.Max(), 20);
    EXPECT_EQ(stats.Line(), "frames 20 work_ms_median 10.000 work_ms_p95 19.000 work_ms_max 20.000");
}
