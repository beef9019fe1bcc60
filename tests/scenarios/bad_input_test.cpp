// What comes from outside (the command line, input files, scenario files) is judged before
// anything runs: each bad value is one message naming the file and the place, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/input_script.h"
#include "app/options.h"
#include "app/run.h"
#include "app/scenario.h"

namespace {

namespace fs = std::filesystem;

// Feeds command lines, input files and scenario files to the parser, the input loader and the
// scenario runner, and checks that bad values are refused with a message that names the fault. The
// cases sit in tables, and one parameterised test body runs for each row. File cases are written
// to a scratch directory first, because the message has to begin with the path, followed by the
// place inside the JSON. Two plain tests complete the tables: a good input file that must load,
// and a scenario that runs and fails on a wrong expectation.
std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Gives each test its own directory, named after the process and the test, so that runs side by
// side do not write over each other's files.
class ScratchFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tc-bad-input-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier process with the same id may have left behind; a missing directory is
    // no error for this call.
    fs::remove_all(dir_);
    // A parameterised test's name contains a slash, as in IsRefusedNamingFileAndPlace/DownAsText,
    // so the path can have two new levels and the plural call is needed to make both.
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Returns the path in the very form the loaders are given, so tests can look for it in messages.
  // The temporary stream is closed at the end of its statement, which means the text is on file
  // before the path is handed out.
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = (dir_ / name).string();
    std::ofstream(path) << text;
    return path;
  }
  fs::path dir_;
};

// The command line.

struct CommandCase {
  // Becomes the last part of the test's name, so it has to be unique within the table and made of
  // letters and digits.
  const char* name;
  // Without the program name, which the test puts in front.
  std::vector<const char*> args;
  const char* error;  // empty: accepted
};

class CommandLine : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLine, IsAcceptedOrRefusedWithAMessage) {
  // Takes the place of argv[0], which a command line has before its first real argument.
  std::vector<const char*> argv = {"thunderclaw"};
  argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
  tc::Options o;
  std::string error;
  bool ok = tc::ParseOptions(static_cast<int>(argv.size()), argv.data(), o, error);
  // An empty text marks a row that must be accepted; the row's error would otherwise match
  // anything, since an empty string is found in every string.
  if (std::string(GetParam().error).empty()) {
    EXPECT_TRUE(ok) << error;
  } else {
    EXPECT_FALSE(ok);
    // Looks for a part of the message, so the wording around it may change without touching the
    // table.
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
  }
}

// Many rows sit on either side of a limit: stage 9 passes and 10 does not, 8192 is a legal side
// and 8193 is not. The row with 1e18 seconds is a finite number, but at 60 frames a second it
// makes 6e19 frames, past the 9223372036854775807 of a 64-bit long. That largest long is itself
// refused for --frames, so the limit there is lower than what the type can hold.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLine,
    ::testing::Values(
        CommandCase{"AnHour", {"--headless", "--scene", "Demo", "--seconds", "3600"}, ""},
        CommandCase{"Infinity", {"--headless", "--scene", "Demo", "--seconds", "inf"}, "--seconds takes"},
        CommandCase{"NotANumber", {"--headless", "--scene", "Demo", "--seconds", "nan"}, "--seconds takes"},
        CommandCase{"FramesOverflow", {"--headless", "--scene", "Demo", "--seconds", "1e300"}, "--seconds takes"},
        CommandCase{"FramesPastALong", {"--headless", "--scene", "Demo", "--seconds", "1e18"}, "--seconds takes"},
        CommandCase{"PastADouble", {"--headless", "--scene", "Demo", "--seconds", "1e999"}, "--seconds takes"},
        CommandCase{"Negative", {"--headless", "--scene", "Demo", "--seconds", "-5"}, "--seconds takes"},
        CommandCase{"TooManyFrames", {"--headless", "--scene", "Demo", "--frames", "9223372036854775807"},
                    "--frames takes"},
        CommandCase{"ArenaLadderStage", {"--headless", "--scene", "Arena", "--stage", "9", "--fighter", "2"}, ""},
        CommandCase{"ArenaBrains", {"--headless", "--scene", "Arena", "--arena-ai", "--level", "Ultra"}, ""},
        CommandCase{"ArenaFreeDuelLevel", {"--headless", "--scene", "Arena", "--opponent-level", "Easy"}, ""},
        CommandCase{"StagePastTheLadder", {"--headless", "--scene", "Arena", "--stage", "10"}, "--stage takes"},
        CommandCase{"ArenaStageInARun", {"--headless", "--scene", "Endless", "--stage", "7"}, "0 to 5 outside the Arena"},
        CommandCase{"NoThirdFighter", {"--headless", "--scene", "Arena", "--fighter", "3"}, "--fighter takes 1 or 2"},
        CommandCase{"UnknownLevel", {"--headless", "--scene", "Arena", "--arena-ai", "--level", "Insane"},
                    "--level takes Easy, Medium, Hard or Ultra"},
        CommandCase{"FighterOutsideTheArena", {"--headless", "--scene", "Demo", "--fighter", "1"}, "need --scene Arena"},
        CommandCase{"LevelWithoutBrains", {"--headless", "--scene", "Arena", "--level", "Hard"}, "--level sets the player's brain"},
        CommandCase{"OpponentLevelOnTheLadder", {"--headless", "--scene", "Arena", "--stage", "2", "--opponent-level", "Hard"},
                    "--opponent-level is for a duel outside the ladder"},
        CommandCase{"LargestPicture", {"--screenshot", "a.png", "--scene", "Demo", "--size", "8192x8192"}, ""},
        CommandCase{"PictureTooWide", {"--screenshot", "a.png", "--scene", "Demo", "--size", "20000x20000"},
                    "--size is at most 8192x8192"},
        CommandCase{"PictureTooTall", {"--screenshot", "a.png", "--scene", "Demo", "--size", "640x8193"},
                    "--size is at most 8192x8192"},
        CommandCase{"PictureSizeOverflow", {"--screenshot", "a.png", "--scene", "Demo", "--size", "99999999999x1"},
                    "--size takes WIDTHxHEIGHT"}),
    [](const ::testing::TestParamInfo<CommandCase>& param) { return std::string(param.param.name); });

// Input files.

struct InputCase {
  const char* name;
  // A std::string and not a pointer, because some rows are put together at run time with Nested.
  std::string text;
  const char* error;  // after "<file>: "
};

// Takes the parameter interface as an extra base; TestWithParam would bring in a second copy of
// the Test class that ScratchFiles already derives from.
class InputFile : public ScratchFiles, public ::testing::WithParamInterface<InputCase> {};

TEST_P(InputFile, IsRefusedNamingFileAndPlace) {
  std::string path = Write("in.json", GetParam().text);
  tc::InputScript script;
  std::string error;
  EXPECT_FALSE(script.Load(path, error));
  // Requires path, place and reason joined in this order, so a right message at the wrong event
  // still fails.
  EXPECT_NE(error.find(path + ": " + GetParam().error), std::string::npos) << error;
}

// Places are JSON paths counted from 0, so /1/att is a key of the second event. Several numbers
// are chosen to pass if cut to a smaller type: 4294967297 is 2^32 + 1 and would become pointer 1,
// and 18446744073709551615 would become -1 as a signed 64-bit value. 1e300 fits a double but not a
// float. The million brackets must be stopped by the depth limit of 64, as a parser that recursed
// on each one could run out of stack.
INSTANTIATE_TEST_SUITE_P(
    Table, InputFile,
    ::testing::Values(
        InputCase{"DownAsText", R"([{"at": 1, "key": "D", "down": "yes"}])",
                  R"(/0/down: expected true or false, got "yes")"},
        InputCase{"PointerIdAsText", R"([{"at": 1, "tap": [1, 2], "id": "x"}])", "/0/id: expected a pointer number"},
        InputCase{"PointerIdPastAnInt", R"([{"at": 1, "tap": [1, 2], "id": 4294967297}])",
                  "/0/id: expected a pointer number"},
        InputCase{"FramePastALong", R"([{"frame": 18446744073709551615, "key": "D"}])",
                  "/0/frame: expected a frame number from 0"},
        InputCase{"NegativeFrame", R"([{"frame": -1, "key": "D"}])", "/0/frame: expected a frame number from 0"},
        InputCase{"MisspeltAt", R"([{"at": 0}, {"att": 1, "key": "D"}])", "/1/att: unknown event key 'att'"},
        InputCase{"AtAndFrame", R"([{"at": 1, "frame": 60, "key": "D"}])", "/0: an event has \"at\" or \"frame\""},
        InputCase{"TwoKinds", R"([{"at": 1, "key": "D", "tap": [1, 2]}])", "/0: an event has exactly one of"},
        InputCase{"UnknownKeyName", R"([{"at": 1, "key": "Dee"}])", "/0/key: unknown key \"Dee\""},
        InputCase{"PositionPastAFloat", R"([{"at": 1, "pointer": "down", "pos": [1e300, 0]}])",
                  "/0/pos: expected a position [x, y]"},
        InputCase{"UnknownPhase", R"([{"at": 1, "pointer": "hover", "pos": [1, 0]}])",
                  "/0/pointer: expected \"down\", \"move\" or \"up\""},
        InputCase{"NegativeTimeInEvents", R"({"events": [{"at": -1, "key": "D"}]})", "/events/0/at: expected seconds"},
        InputCase{"PadButtonAndAxis", R"([{"frame": 1, "pad": 0, "button": "A", "axis": "LeftX", "value": 1}])",
                  "/0: a pad event has one of \"button\", \"axis\" or \"removed\""},
        InputCase{"PadUnknownButton", R"([{"frame": 1, "pad": 0, "button": "Z"}])", "/0/button: expected a gamepad button name"},
        InputCase{"StickPastItsTravel", R"([{"frame": 1, "pad": 0, "axis": "LeftX", "value": 2}])",
                  "/0/value: expected a stick travel from -1 to 1"},
        InputCase{"NumberPastADouble", R"([{"at": 1e999, "key": "D"}])",
                  "/: number out of range at line 1, column 9"},
        InputCase{"NestedAMillionDeep", R"([{"at": 0, "call": "A:B.C", "arg": )" + Nested(1000000) + "}]",
                  "/: nested deeper than 64 levels"}),
    [](const ::testing::TestParamInfo<InputCase>& param) { return std::string(param.param.name); });

TEST_F(ScratchFiles, AGoodInputFileLoads) {
  // Covers what the table above must not lead the loader to refuse: times in seconds beside frame
  // numbers, events out of time order, a tap without an id, and a "comment" key although unknown
  // keys are errors.
  std::string path = Write("in.json", R"([
    {"at": 0.5, "key": "D", "down": true, "comment": "run"},
    {"frame": 600, "call": "/Player:UnitBase.Die"},
    {"at": 1.2, "pointer": "down", "id": 1, "pos": [100, 600]},
    {"at": 1.0, "tap": [640, 360]},
    {"frame": 3, "pad": 0, "button": "A", "down": true},
    {"frame": 3, "pad": 1, "axis": "LeftX", "value": -0.5},
    {"frame": 4, "pad": 1, "removed": true},
    {"frame": 5, "releaseAll": true},
    {"frame": 5, "focus": false}
  ])");
  tc::InputScript script;
  std::string error;
  EXPECT_TRUE(script.Load(path, error)) << error;
}

// Scenario files: judged whole before the first frame runs.

struct ScenarioCase {
  const char* name;
  // Whole file content; as with input files, one row is built at run time.
  std::string text;
  const char* error;  // after "<file>: "
};

// Loads the game's content once for the suite, because RunScenario needs it and repeating it for
// each row would be wasted work.
class ScenarioFile : public ScratchFiles, public ::testing::WithParamInterface<ScenarioCase> {
 protected:
  static void SetUpTestSuite() { tc::SetUpContent(TC_CONTENT_DIR); }
};

TEST_P(ScenarioFile, IsRefusedNamingFileAndPlace) {
  std::string path = Write("s.json", GetParam().text);
  std::string report;
  EXPECT_FALSE(tc::RunScenario(path, report));
  // The report must carry the path and place too, so a run over many scenario files can tell which
  // one was refused.
  EXPECT_NE(report.find(path + ": " + GetParam().error), std::string::npos) << report;
}

// Misspelt keys have to be errors: with "expcet" skipped, the scenario would pass without its
// check having been made. The row with runs 0 also names a scene that does not exist, and the
// complaint is about the runs, which shows that values are judged before the scene is looked up.
// Inline input gets the same checks as an input file, with /input put before the place. An index
// of 23 digits is past the 20 digits of the largest 64-bit number.
INSTANTIATE_TEST_SUITE_P(
    Table, ScenarioFile,
    ::testing::Values(
        ScenarioCase{"SecondsAsList", R"({"scene": "Demo", "seconds": [1]})", "/seconds: expected seconds from 0"},
        ScenarioCase{"NegativeSeconds", R"({"scene": "Demo", "seconds": -5})", "/seconds: expected seconds from 0"},
        ScenarioCase{"SecondsPastAnyRun", R"({"scene": "Demo", "seconds": 1e300})", "/seconds: expected seconds"},
        ScenarioCase{"FramesPastALong", R"({"scene": "Demo", "frames": 18446744073709551615})",
                     "/frames: expected a frame count"},
        ScenarioCase{"SeedAsText", R"({"scene": "Demo", "seed": "x"})", "/seed: expected a whole number"},
        ScenarioCase{"SaveAsText", R"({"scene": "Demo", "save": "yes"})", "/save: expected true or false"},
        ScenarioCase{"AreaAsNumber", R"({"scene": "Demo", "area": 3})", "/area: expected an area name"},
        ScenarioCase{"ProbesAsText", R"({"scene": "Demo", "probes": "Spawner:X.y"})",
                     "/probes: expected a list of probe paths"},
        ScenarioCase{"AutopilotAsNumber", R"({"scene": "Demo", "autopilot": 1})", "/autopilot: expected true or false"},
        ScenarioCase{"AllowErrorsAsText", R"({"scene": "Demo", "allowErrors": "no"})",
                     "/allowErrors: expected true or false"},
        ScenarioCase{"BoundAsText", R"({"scene": "Demo", "expect": {"Spawner:DemoSpawner.spawned": {"min": "3"}}})",
                     "/expect/Spawner:DemoSpawner.spawned/min: expected a number, got \"3\""},
        ScenarioCase{"UnknownBound", R"({"scene": "Demo", "expectSummary": {"objects": {"min": 1, "mxa": 3}}})",
                     "/expectSummary/objects/mxa: unknown bound 'mxa'"},
        ScenarioCase{"IndexAsText", R"({"scene": "Demo", "expectSummary": {"units[abc]": 1}})",
                     "/expectSummary/units[abc]: bad index 'abc'"},
        ScenarioCase{"IndexPastSizeT", R"({"scene": "Demo", "expectSummary": {"units[99999999999999999999999]": 1}})",
                     "/expectSummary/units[99999999999999999999999]: bad index"},
        ScenarioCase{"PathWithSlash", R"({"scene": "Demo", "expectEachRun": [{"run..best": 1}]})",
                     "/expectEachRun/0/run..best: a summary path is"},
        ScenarioCase{"MisspeltExpect", R"({"scene": "Demo", "expcet": {"Nope:X.y": 123456}})",
                     "/expcet: unknown scenario key 'expcet'"},
        ScenarioCase{"MisspeltExpectSummary", R"({"scene": "Demo", "expectSumary": {"objects": -1}})",
                     "/expectSumary: unknown scenario key 'expectSumary'"},
        ScenarioCase{"NoRuns", R"({"scene": "No Such Scene", "runs": 0})", "/runs: expected a number of runs from 1"},
        ScenarioCase{"NoScene", R"({"seconds": 1})", "/: a scenario names its \"scene\""},
        ScenarioCase{"BadInlineInput", R"({"scene": "Demo", "input": [{"at": 1, "key": "D", "down": "yes"}]})",
                     "/input/0/down: expected true or false"},
        ScenarioCase{"NumberPastADouble", R"({"scene": "Demo", "seconds": 1e999})",
                     "/: number out of range at line 1, column 30"},
        ScenarioCase{"InputNestedAMillionDeep",
                     R"({"scene": "Demo", "input": [{"at": 0, "call": "A:B.C", "arg": )" + Nested(1000000) + "}]}",
                     "/: nested deeper than 64 levels"}),
    [](const ::testing::TestParamInfo<ScenarioCase>& param) { return std::string(param.param.name); });

// Shows the other kind of failure: the file is well formed and the run takes place, but a value at
// its end is not the expected one.
TEST_F(ScratchFiles, ExpectationsOfAFinishedRunStillFailOnTheirValues) {
  // A good scenario file runs, and a wrong expectation is reported by its summary path.
  tc::SetUpContent(TC_CONTENT_DIR);
  // Runs 30 frames and expects 31, so exactly this comparison is bound to fail. The second
  // expectation uses an index and a "not" bound, which must be accepted as valid before the run
  // can start.
  std::string path = Write("s.json", R"({"scene": "Demo", "seed": 3, "frames": 30,
    "expectSummary": {"frames": 31, "units[0]": {"not": null}}})");
  std::string report;
  EXPECT_FALSE(tc::RunScenario(path, report));
  // A failed expectation is reported by its summary path, with the value found and the value
  // wanted, and not by a place in the JSON as a malformed file is.
  EXPECT_NE(report.find(path + ": frames is 30, expected 31"), std::string::npos) << report;
}

}  // namespace
