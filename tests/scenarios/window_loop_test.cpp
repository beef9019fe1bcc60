// The window mode of the command line on the dummy video driver: the frame loop plays a scene
// and closes itself after --seconds, keeping the save where --save points.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/options.h"
#include "app/run.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowLoop, PlaysTheRunOnTheAutopilotAndClosesAfterItsSeconds) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const fs::path dir = fs::temp_directory_path() / ("tc_window_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string save = (dir / "settings.db").string();
  std::vector<const char*> args = {"thunderclaw", "--scene", "Endless", "--seed", "7", "--autopilot",
                                   "--seconds",   "1.5",     "--save",  save.c_str()};
  tc::Options o;
  std::string error;
  ASSERT_TRUE(tc::ParseOptions(static_cast<int>(args.size()), args.data(), o, error)) << error;
  EXPECT_EQ(tc::RunApp(o), 0);
  EXPECT_TRUE(fs::exists(save)) << "the window's save store is the one asked for";
  fs::remove_all(dir);
}

}  // namespace
