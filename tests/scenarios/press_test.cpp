// Headless input that presses a button by its object path, as a player's tap would: it works on
// a button a tap could reach and stops the run, naming the path, on anything else.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/options.h"
#include "app/run.h"

namespace {

namespace fs = std::filesystem;

class PressInput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tc::SetUpContent(TC_CONTENT_DIR); }
  // Runs the menu for 1.5 s with `events`; false with the run's error.
  bool Run(const std::string& events, std::string& error, tc::Json& summary) {
    const fs::path file = fs::temp_directory_path() / ("tc_press_" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << events;
    tc::Options o;
    o.headless = true;
    o.scene = "Entrance";
    o.seconds = 1.5;
    o.inputFile = file.string();
    summary = tc::Json::object();
    const bool ok = tc::RunHeadless(o, summary, error);
    fs::remove(file);
    return ok;
  }
};

TEST_F(PressInput, AButtonATapCouldReachIsPressed) {
  std::string error;
  tc::Json summary;
  ASSERT_TRUE(Run(R"([{"at": 0.5, "press": "/Canvas/Menu/Campaign"}])", error, summary)) << error;
  EXPECT_EQ(summary["log"]["errors"], 0);
}

TEST_F(PressInput, AnythingElseStopsTheRunAndNamesThePath) {
  struct Case {
    const char* path;
    const char* why;
  };
  const Case cases[] = {
      {"/Canvas/Menu/Nothing", "no such object"},
      {"/Canvas/Menu/Title", "not a button"},
      {"/Canvas/Menu/Arena", "hidden: the campaign page stands over the menu"},
      {"/Canvas/Campaign/Mountain/Endless", "under the Mountain's lock"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::string error;
    tc::Json summary;
    const std::string events = std::string(R"([{"at": 0.3, "press": "/Canvas/Menu/Campaign"}, {"at": 0.8, "press": ")") +
                               c.path + R"("}])";
    EXPECT_FALSE(Run(events, error, summary));
    EXPECT_NE(error.find(std::string("'") + c.path + "'"), std::string::npos) << error;
  }
}

}  // namespace
