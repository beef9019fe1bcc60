#pragma once
// What the command line asked of this run that game code may read (autopilot, area).
#include <string>

namespace tc {

/// Options of the launch. Set once by the app before the first scene loads.
struct LaunchOptions {
  /// The autopilot drives the runner hero instead of the player.
  static bool autopilot;
  /// After a game over the autopilot starts the next run from the game-over panel, as a player
  /// playing on would (soak runs).
  static bool playAgain;
  /// Area name for scenes that have one ("Swamp", "Mountain", "City"); empty for the default.
  static std::string area;
  /// Campaign stage of that area to play (1 to 5); 0 for an endless run.
  static int stage;
};

}  // namespace tc
