// A player who only holds Right walks the endless run until a pit or an enemy ends it: no ledge,
// gap between blocks, slope, crate or platform on the way may stop the hero for good (a hero once
// stood three minutes at a ledge at head height until the player jumped cleanly).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/options.h"
#include "app/run.h"

namespace {

class HoldRight : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() { tc::SetUpContent(TC_CONTENT_DIR); }
};

TEST_P(HoldRight, TheHeroWalksOnUntilTheRunEnds) {
  constexpr double kSeconds = 60;
  // World units a second over the whole run: walking is 8, so a run stalled for half its time
  // falls short of it.
  constexpr double kLeastPace = 4;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    const std::string where = std::string(GetParam()) + " seed " + std::to_string(seed);
    SCOPED_TRACE(where);
    tc::Options o;
    o.headless = true;
    o.scene = "Endless";
    o.area = GetParam();
    o.seed = seed;
    o.seconds = kSeconds;
    o.inputEvents = tc::Json::parse(R"([{"at": 0, "key": "Right", "down": true}])");
    o.inputSource = "hold right";
    tc::Json summary = tc::Json::object();
    std::string error;
    ASSERT_TRUE(tc::RunHeadless(o, summary, error)) << error;
    const tc::Json& run = summary["run"];
    const double distance = run["distance"].get<double>();
    const double time = run["gameTime"].get<double>();
    EXPECT_TRUE(run["gameOver"].get<bool>()) << "still standing after " << time << " s at " << distance;
    EXPECT_GE(distance, kLeastPace * time) << "ended by " << run["endCause"] << " after " << time << " s";
    EXPECT_EQ(summary["log"]["errors"], 0);
  }
}

// Every area an endless run can start in.
INSTANTIATE_TEST_SUITE_P(Areas, HoldRight, ::testing::Values("Swamp", "Mountain", "City"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

}  // namespace
