#pragma once
// The command line of the game.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/reflect.h"

namespace tc {

/// Longest run a command line or scenario may ask for: 1,000,000 s (11.5 days of game time).
constexpr double kMaxSeconds = 1e6;
constexpr long kMaxFrames = 60'000'000;
/// Largest picture side a screenshot may have, in pixels (8192 x 8192 is 256 MB).
constexpr int kMaxImageSide = 8192;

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
  int stage = 0;
  bool stageGiven = false;
  /// Arena: the player's fighter (1 or 2; 0 for the configured one), both fighters driven by
  /// brains, the player's brain's level and a free duel's opponent level (0 Easy to 3 Ultra; -1
  /// for the default).
  int fighter = 0;
  bool arenaAi = false;
  int level = -1;
  int opponentLevel = -1;
  uint64_t seed = 1;
  bool seedGiven = false;
  double seconds = 10;
  bool secondsGiven = false;  // a window closes itself after `seconds` only when asked to
  long frames = -1;  // overrides seconds when set
  std::string inputFile;
  /// Events given inline (a scenario's "input"), read as an input file would be; messages name
  /// `inputSource` and the place `inputPointer` in it.
  std::optional<Json> inputEvents;
  std::string inputSource;
  std::string inputPointer;
  std::vector<std::string> probes;
  std::string saveFile;
  /// Save-store values written before the scene loads (--save-set NAME=VALUE), in order.
  std::vector<std::pair<std::string, std::string>> saveSets;  // NAME, VALUE
  std::string contentDir;
  std::string screenshot;
  std::string scenario;
  std::string recordFile;  ///< --record: write a replay of this run
  std::string replayFile;  ///< --replay or --verify-replay: play this replay again
  bool verifyReplay = false;  ///< --verify-replay: check the world against the replay's digests
  int width = 1280;
  int height = 720;
};

/// Parses argv; false with `error` set on a bad command line.
bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error);
const char* UsageText();

}  // namespace tc
