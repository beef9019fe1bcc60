#pragma once
// What the command line asked of this run that game code may read (autopilot, area, arena).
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
  /// Arena ladder stage to fight (0 to 9); -1 when not asked.
  static int arenaStage;
  /// The arena was started without a stage: a duel outside the ladder.
  static bool arenaFreeDuel;
  /// Arena player fighter (1 or 2); 0 when not asked.
  static int arenaFighter;
  /// Both arena fighters are driven by their brains; the player's at `arenaLevel` (0 Easy to 3 Ultra).
  static bool arenaAi;
  static int arenaLevel;
  /// Difficulty of the opponent of a duel outside the ladder (0 to 3); -1 when not asked.
  static int arenaOpponentLevel;
};

}  // namespace tc
