// The "duel" section of a headless run's summary, present in the arena.
#include "engine/core/summary.h"
#include "engine/core/world.h"
#include "game/arena/battle_sentinel.h"
#include "game/arena/fighter_game_master.h"
#include "game/brains/fighter_ai.h"
#include "game/build/hero_upgrader.h"

namespace tc {
namespace {

// Turns the current duel into one JSON section of the run summary. The provider registered at the
// end reads the FighterGameMaster instance, builds one object per fighter through a shared helper,
// then adds the result screen's state and the brains' decision counts. Without a master the
// section is null, as is a fighter that does not exist.
Json Fighter(SceneObject* fighter, const char* controlledBy) {
  if (!fighter) return nullptr;
  Json parts = Json::array();
  Json out = Json::object();
  if (auto* unit = fighter->GetComponent<UnitBase>()) {
    out["name"] = unit->unitName;
    out["hp"] = unit->hp;
    out["maxHp"] = unit->maxHp;
    out["dead"] = unit->isDead;
  }
  // An empty slot becomes "", so positions in the list still match those in `upgrades`.
  if (auto* up = fighter->GetComponent<HeroUpgrader>())
    for (const AssetRef<UpgradeData>& part : up->upgrades) parts.push_back(part ? part->upgradeName : "");
  out["parts"] = parts;
  out["control"] = controlledBy;
  return out;
}

Json DuelSection(World&) {
  FighterGameMaster* master = FighterGameMaster::instance.Get();
  if (!master) return nullptr;
  BattleSentinel* battle = BattleSentinel::instance.Get();
  Json player = Fighter(master->playerFighter.Get(), master->PlayerBrain() ? "brain" : "player");
  Json enemy = Fighter(master->enemyFighter.Get(), "brain");
  if (player.is_object() && master->PlayerBrain() && battle)
    player["level"] = Serializer<AILevel>::Save(battle->playerLevel);
  // Being an object proves `enemyFighter` was set, which the dereference below relies on.
  if (enemy.is_object())
    if (auto* up = master->enemyFighter->GetComponent<HeroUpgrader>()) enemy["level"] = Serializer<AILevel>::Save(up->aiLevel);
  std::string winner = "none";
  // `Won()` is also false while the duel runs, so `gameIsOver` must be checked first.
  if (master->gameIsOver) winner = master->Won() ? "player" : "opponent";
  Json section{
      {"fighter", battle ? (battle->character1Chosen ? 1 : 2) : 0},
      {"ladder", battle ? battle->campaignMode : false},
      {"stage", battle ? battle->selectedStage : 0},
      {"player", player},
      {"opponent", enemy},
      {"fightStarted", master->fightStarted},
      {"winner", winner},
      {"duration", master->duelTime},
  };
  // With the default delays the result shows 1.5 + 0.5 = 2 seconds of game time after the end, so
  // `winner` can be set while `resultShown` is still false.
  if (FighterGameOverServant* servant = master->gameOverServant.Get()) {
    section["resultShown"] = servant->resultShown;
    section["stageRecorded"] = servant->stageRecorded;
    section["unlocked"] = servant->unlockedPart;
    // What the result screen offers: the unlock card, the next stage, the quick upgrade.
    auto shown = [](const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); };
    section["unlockShown"] = servant->resultShown && shown(servant->unlockScreen);
    // The servant only ever hides this button, so its active state means nothing before the result
    // shows.
    section["nextOffered"] = servant->resultShown && shown(servant->nextButton);
    section["quickUpgradeOffered"] = servant->resultShown && shown(servant->quickUpgradeButton);
  }
  if (FighterAI* brain = master->EnemyBrain())
    section["opponent"]["decisions"] = {{"taken", brain->decisions}, {"skipped", brain->skips}};
  if (FighterAI* brain = master->PlayerBrain())
    section["player"]["decisions"] = {{"taken", brain->decisions}, {"skipped", brain->skips}};
  return section;
}

// Initialising this constant is what registers the provider; its value is not read.
[[maybe_unused]] const bool kDuelSection = RunSummary::AddProvider("duel", DuelSection);

}  // namespace
}  // namespace tc
