// Replays: a recorded run plays again to the same world at every checkpoint, a change to the
// content that alters play is caught at the first checkpoint after it with the object named, and
// a damaged replay file is refused with its file and place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/options.h"
#include "app/replay.h"
#include "app/run.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, which the callers' ASSERT_NE on the searched
// text then reports.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Record and Verify both go through Run, so a recording and its check take the same headless path.
// Each test keeps its files in its own dir_.
class Replays : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run at the same time apart. A parameterised test's
    // name holds a slash, so dir_ can be two levels deep and needs create_directories.
    dir_ = fs::temp_directory_path() / ("tc-replay-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    tc::SetUpContent(TC_CONTENT_DIR);
  }
  void TearDown() override {
    // A test may have pointed the content at a copy inside dir_, so the shipped content is set up
    // again before that copy is deleted.
    tc::SetUpContent(TC_CONTENT_DIR);
    fs::remove_all(dir_);
  }
  bool Run(tc::Options o, tc::Json& summary, std::string& error) {
    o.headless = true;
    return tc::RunHeadless(o, summary, error);
  }
  // Returns the replay's path even when the run failed: EXPECT is used because ASSERT cannot leave
  // a function that returns a value.
  std::string Record(const std::string& scene, long frames, bool autopilot) {
    tc::Options o;
    o.scene = scene;
    o.seed = 5;
    o.frames = frames;
    o.autopilot = autopilot;
    o.recordFile = (dir_ / "r.json").string();
    tc::Json summary;
    std::string error;
    EXPECT_TRUE(Run(o, summary, error)) << error;
    return o.recordFile;
  }
  bool Verify(const std::string& file, tc::Json& summary, std::string& error) {
    tc::Options o;
    o.replayFile = file;
    o.verifyReplay = true;
    return Run(o, summary, error);
  }
  fs::path dir_;
};

TEST_F(Replays, ARecordedRunPlaysAgainToTheSameWorldAndTheSameSummary) {
  std::string file = Record("Run Test", 150, true);
  tc::Json recorded;
  std::string error;
  {
    // These options must match what Record sets, seed 5 included, but without a record file;
    // otherwise the two summaries describe different runs.
    tc::Options o;
    o.scene = "Run Test";
    o.seed = 5;
    o.frames = 150;
    o.autopilot = true;
    ASSERT_TRUE(Run(o, recorded, error)) << error;
  }
  tc::Json verified;
  ASSERT_TRUE(Verify(file, verified, error)) << error;
  EXPECT_EQ(verified["replay"]["checkpoints"], 2);
  // The verifying run adds this entry and the plain run has none, so it goes before the two dumps
  // are compared.
  verified.erase("replay");
  EXPECT_EQ(verified.dump(), recorded.dump()) << "a replay is the same run";
}

TEST_F(Replays, AChangedContentValueFailsAtTheFirstCheckpointNamingTheObject) {
  std::string file = Record("Demo", 180, false);
  fs::copy(TC_CONTENT_DIR, dir_ / "content", fs::copy_options::recursive);
  fs::path scene = dir_ / "content/scenes/Demo.json";
  std::string text = ReadText(scene);
  // The closing brace is part of the searched text, so the match ends right after 0.4 and a value
  // such as 0.45 is not taken for it.
  const std::string from = "\"DemoBobber.period\": 0.4 }";
  ASSERT_NE(text.find(from), std::string::npos);
  text.replace(text.find(from), from.size(), "\"DemoBobber.period\": 0.41 }");
  std::ofstream(scene) << text;
  // The switch comes after Record, so the recording holds the shipped period of 0.4 and the check
  // plays with 0.41.
  tc::SetUpContent((dir_ / "content").string());
  tc::Json summary;
  std::string error;
  EXPECT_FALSE(Verify(file, summary, error));
  EXPECT_NE(error.find("differs from the recording at frame 60: the state of '/Lone Marker' differs"),
            std::string::npos)
      << error;
  EXPECT_EQ(summary["replay"]["differsAtFrame"], 60);
}

struct BadReplay {
  const char* name;
  const char* find;     // a piece of a good replay...
  const char* replace;  // ...replaced by this
  const char* error;    // after "<file>: "
};

// Replays already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class DamagedReplay : public Replays, public ::testing::WithParamInterface<BadReplay> {};

TEST_P(DamagedReplay, IsRefusedNamingFileAndPlace) {
  std::string file = Record("Demo", 60, false);
  std::string text = ReadText(file);
  // Without this check a piece missing from the recording would make the replace below throw
  // instead of showing the text that was searched.
  ASSERT_NE(text.find(GetParam().find), std::string::npos) << text.substr(0, 400);
  text.replace(text.find(GetParam().find), std::string(GetParam().find).size(), GetParam().replace);
  std::ofstream(file) << text;
  tc::Json summary;
  std::string error;
  EXPECT_FALSE(Verify(file, summary, error));
  // A failed check does fill this entry, as the changed-content test reads differsAtFrame from it.
  EXPECT_FALSE(summary.contains("replay")) << "a bad file is not a failed check";
  EXPECT_NE(error.find(file + ": " + GetParam().error), std::string::npos) << error;
}

// Damage put right after an opening bracket becomes element 0, hence paths such as /events/0/down.
// The number 1e999 is beyond the largest double, about 1.8e308, and is reported at the root path
// rather than at the seed.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedReplay,
    ::testing::Values(BadReplay{"NotAReplay", "\"replay\": 1", "\"replay\": 7", "/replay: not a replay file"},
                      BadReplay{"FrameTimesPastTheLimit", "\"frameTimes\": [[", "\"frameTimes\": [[0.1, 99999999999], [",
                                "/frameTimes/0: expected [seconds, frames]"},
                      BadReplay{"BadEvent", "\"events\": [", "\"events\": [{\"frame\": 1, \"key\": \"D\", \"down\": 3}",
                                "/events/0/down: expected true or false"},
                      BadReplay{"SaveOfNoKind", "\"save\": {}", "\"save\": {\"credits\": [1]}",
                                "/save/credits: expected an int or a string"},
                      BadReplay{"NumberPastADouble", "\"seed\": 5", "\"seed\": 1e999", "/: number out of range"}),
    [](const ::testing::TestParamInfo<BadReplay>& p) { return std::string(p.param.name); });

}  // namespace
