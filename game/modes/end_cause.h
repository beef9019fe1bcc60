#pragma once
// What ended a run, as the run's report names it and as the game-over panel says it.
#include <string>
#include <string_view>
#include <vector>

#include "game/save/named_data.h"

namespace tc {

class World;
class GameMaster;
class GameOverServant;

/// "success" for a stage won; "quit" for a run given up; else what the hero's damage ledger saw:
/// what the killing hit came from ("Rocket", "Claws"), "none" for a death that no named hit dealt,
/// or "fell" when the hero left the world without dying (the garbage remover under the view takes
/// whatever drops into a pit); "unknown" when no ledger watched the hero, and empty while the run
/// goes on.
std::string RunEndCause(World& world, const GameMaster& master, const GameOverServant* servant);

/// The cause in words for the player, upper case: `names` first ({cause, words}), then the
/// causes every run has ("fell", "none", "quit", "success"), then a source's own name split at its capitals
/// ("CannonShell" -> "HIT BY CANNON SHELL"). Empty for an unknown cause.
std::string EndCauseInWords(std::string_view cause, const std::vector<StringNamedData>& names);

}  // namespace tc
