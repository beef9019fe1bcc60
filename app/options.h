#pragma once
// The command line of the game.
#include <cstdint>
#include <string>
#include <vector>

namespace tc {

/// What a run of the program was asked to do.
struct Options {
  bool headless = false;
  bool checkContent = false;
  bool autopilot = false;
  bool playAgain = false;
  bool help = false;
  bool verbose = false;
  std::string scene;
  std::string area;
  uint64_t seed = 1;
  bool seedGiven = false;
  double seconds = 10;
  bool secondsGiven = false;  // a window closes itself after `seconds` only when asked to
  long frames = -1;  // overrides seconds when set
  std::string inputFile;
  std::vector<std::string> probes;
  std::string saveFile;
  std::string contentDir;
  std::string screenshot;
  std::string scenario;
  int width = 1280;
  int height = 720;
};

/// Parses argv; false with `error` set on a bad command line.
bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error);
const char* UsageText();

}  // namespace tc
