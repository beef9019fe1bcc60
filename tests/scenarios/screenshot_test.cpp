// The screenshot mode of the command line: a scene run offscreen for a while, written as a PNG
// of the asked size; bad scenes and unwritable files fail with a non-zero exit code.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/options.h"
#include "app/run.h"

namespace {

namespace fs = std::filesystem;

// Takes the arguments without the program name, which is put in front because parsing expects it
// in slot 0. A parse error is recorded as a test failure as well as returned as -1, so a test that
// expects a non-zero code cannot pass on a mistyped option.
int RunCommandLine(std::vector<const char*> args) {
  args.insert(args.begin(), "thunderclaw");
  tc::Options o;
  std::string error;
  if (!tc::ParseOptions(static_cast<int>(args.size()), args.data(), o, error)) {
    ADD_FAILURE() << error;
    return -1;
  }
  return tc::RunApp(o);
}

// Joins four bytes with the highest first, as PNG stores its numbers: 00 00 01 40 gives 320. The
// caller must make sure that at + 3 is inside the buffer.
uint32_t Be32(const std::vector<unsigned char>& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

class ScreenshotCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before RunApp so that SDL needs neither a display nor a sound device; the 1 overrides
    // values already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir_ = fs::temp_directory_path() / ("tc_screenshot_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(ScreenshotCommand, WritesAPngOfTheAskedSize) {
  const std::string file = (dir_ / "sandbox.png").string();
  ASSERT_EQ(RunCommandLine({"--screenshot", file.c_str(), "--scene", "Sandbox", "--seconds", "0.2", "--size",
                            "320x180"}),
            0);
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << "no file at " << file;
  std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The signature takes 8 bytes and the IHDR chunk 25, so past this check the fixed offsets below
  // are in range.
  ASSERT_GT(bytes.size(), 33u);
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature, signature + 8, bytes.begin()));
  // Bytes 8 to 11 hold the chunk's length and 12 to 15 its type; width follows at 16 and height at
  // 20.
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
  EXPECT_EQ(Be32(bytes, 16), 320u);
  EXPECT_EQ(Be32(bytes, 20), 180u);
}

TEST_F(ScreenshotCommand, AnUnknownSceneOrAnUnwritableFileFails) {
  const std::string file = (dir_ / "nowhere.png").string();
  EXPECT_NE(RunCommandLine({"--screenshot", file.c_str(), "--scene", "No Such Scene", "--seconds", "0.1"}), 0);
  EXPECT_FALSE(fs::exists(file));
  // The folder is never created and the scene is a good one, so the path is what makes this run
  // fail.
  const std::string blocked = (dir_ / "missing_folder" / "shot.png").string();
  EXPECT_NE(RunCommandLine({"--screenshot", blocked.c_str(), "--scene", "Sandbox", "--seconds", "0.1"}), 0);
}

}  // namespace
