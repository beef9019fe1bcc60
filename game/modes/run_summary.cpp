// The "run" section of a headless run's summary, present when the scene has a run master.
#include "engine/core/summary.h"
#include "engine/core/world.h"
#include "game/modes/game_master.h"
#include "game/modes/end_cause.h"
#include "game/modes/game_over_servant.h"
#include "game/units/damage_ledger.h"
#include "game/save/data_save_sentinel.h"

namespace tc {
namespace {

// What ended the run, null while it goes on.
Json EndCause(World& world, const GameMaster& master, const GameOverServant* servant) {
  std::string cause = RunEndCause(world, master, servant);
  // JSON null lets a reader tell a run still going from one that ended with a named cause.
  return cause.empty() ? Json(nullptr) : Json(cause);
}

Json RunSection(World& world) {
  GameMaster* master = world.FindFirst<GameMaster>();
  if (!master) return nullptr;
  Json kills = Json::object();
  // ReportKill keeps one record per name, so no entry here overwrites another.
  for (const EnemyKillData& k : master->enemyKills) kills[k.enemyName] = k.killCount;
  const GameOverServant* servant = master->GOMan.Get();
  // Both stay null without a store or a saved entry, which keeps "nothing saved" apart from a
  // saved 0.
  Json best = nullptr;
  Json balance = nullptr;
  if (DataSaveSentinel* store = DataSaveSentinel::instance.Get()) {
    if (auto it = store->highsD.find("endless"); it != store->highsD.end()) best = it->second->data;
    if (auto it = store->currencyD.find("credits"); it != store->currencyD.end()) balance = it->second->data;
  }
  // `credits` is what the run collected, `savedCredits` what the servant settled: with 30
  // collected, a summary taken during the game-over delay shows 30 and 0, and one taken after the
  // panel opens shows 30 and 30.
  return Json{
      {"distance", master->distanceRan},
      {"score", master->score},
      {"gameTime", master->gameTime},
      {"totalKills", master->totalKills},
      {"kills", kills},
      {"credits", master->credits},
      {"gameOver", master->gameIsOver},
      {"success", servant ? servant->isSuccessful : false},
      {"endCause", EndCause(world, *master, servant)},
      {"savedCredits", servant && servant->resultsShown ? static_cast<int>(servant->moneyGained) : 0},
      {"best", best},
      {"newBest", servant ? servant->newBest : false},
      {"balance", balance},
  };
}

// Initialising this constant registers the section, so no other code has to call it; the value
// itself is not read.
[[maybe_unused]] const bool kRunSection = RunSummary::AddProvider("run", RunSection);

}  // namespace
}  // namespace tc
