/*
 * Keeps one set of arena choices alive between scenes. The first copy registers itself and applies
 * the launch options over its own fields; the menu's methods then change those fields and load the
 * arena, where GetOpponent turns the fighter and stage into an opponent record.
 */
#include "game/arena/battle_sentinel.h"

#include "engine/core/launch_options.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/modes/scene_change_sentinel.h"

namespace tc {

TC_REGISTER_COMPONENT(BattleSentinel);
TC_REGISTER_DATA_ASSET(OpponentData);

Ref<BattleSentinel> BattleSentinel::instance;

void BattleSentinel::Created() {
  if (instance && instance.Get() != this) {
    // Returning at once keeps a later copy from replacing the instance and the choices it already
    // holds.
    world().Destroy(this);
    return;
  }
  instance = this;
  KeepAcrossScenes(&object());
  // The command line's arena choices (a headless or windowed start in "Arena").
  if (LaunchOptions::arenaStage >= 0) {
    // A requested stage wins over a requested free duel when both are given.
    campaignMode = true;
    selectedStage = LaunchOptions::arenaStage;
  } else if (LaunchOptions::arenaFreeDuel) {
    campaignMode = false;
  }
  // Other values leave the fighter set in the scene.
  if (LaunchOptions::arenaFighter == 1 || LaunchOptions::arenaFighter == 2) character1Chosen = LaunchOptions::arenaFighter == 1;
  if (LaunchOptions::arenaAi) {
    aiVersusAi = true;
    playerLevel = static_cast<AILevel>(LaunchOptions::arenaLevel);
  }
  if (LaunchOptions::arenaOpponentLevel >= 0) freeDuelLevel = static_cast<AILevel>(LaunchOptions::arenaOpponentLevel);
}

void BattleSentinel::Destroyed() {
  // A removed later copy must not clear the first one's registration.
  if (instance.Get() == this) instance.Reset();
}

OpponentData* BattleSentinel::GetOpponent() const {
  const auto& ladder = character1Chosen ? campaignOpponents1 : campaignOpponents2;
  // Checked against the ladder's real length, not kStages: the lists are filled as data, and a
  // launch option can set the stage without a range check.
  if (selectedStage < 0 || static_cast<size_t>(selectedStage) >= ladder.size()) {
    Log::Warning("BattleSentinel: stage {} is not on the ladder of fighter {} ({} opponents)", selectedStage,
                 character1Chosen ? 1 : 2, ladder.size());
    return nullptr;
  }
  return ladder[static_cast<size_t>(selectedStage)].Get();
}

void BattleSentinel::NextStage() {
  // Stage 8 goes to 9, and 9 wraps to 0.
  if (selectedStage < kStages - 1) ++selectedStage;
  else selectedStage = 0;
}

void BattleSentinel::ChooseFighter(int fighter) {
  if (fighter != 1 && fighter != 2) {
    Log::Warning("BattleSentinel: there is no fighter {} (1 or 2); keeping fighter {}", fighter, character1Chosen ? 1 : 2);
    return;
  }
  character1Chosen = fighter == 1;
}

void BattleSentinel::StartStage(int stage) {
  if (stage < 0 || stage >= kStages) {
    Log::Warning("BattleSentinel: there is no ladder stage {} (0 to {})", stage, kStages - 1);
    return;
  }
  campaignMode = true;
  // The choices are stored before the scene change, so the arena finds them when it loads.
  selectedStage = stage;
  ChangeScene("Arena");
}

void BattleSentinel::StartFreeDuel() {
  // selectedStage stays as it was, so campaignMode alone tells a free duel from a ladder stage.
  campaignMode = false;
  ChangeScene("Arena");
}

}  // namespace tc
