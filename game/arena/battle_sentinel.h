#pragma once
// The arena's choices, carried across scene loads: which player fighter, the fighter templates,
// whether the duel is a ladder stage and which, and the two ladders of opponents.
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/data/content.h"
#include "game/build/opponent_data.h"

namespace tc {

/// The first copy takes `instance` at creation and keeps its scene object across scene loads,
/// so what the menu chose is there for the arena and for a reload of it; a later copy removes
/// itself (the component only).
class BattleSentinel : public Component {
  TC_COMPONENT(BattleSentinel, Component)
  bool character1Chosen = true;  // the first player fighter (else the second)
  AssetRef<ObjectTemplate> playerTemplate;   // the first player fighter
  AssetRef<ObjectTemplate> playerTemplate2;  // the second player fighter
  AssetRef<ObjectTemplate> enemyTemplate;
  bool campaignMode = true;  // the duel is a stage of the arena ladder
  int selectedStage = 0;     // 0 to 9: index of the stage and of its opponent in the ladder
  std::vector<AssetRef<OpponentData>> campaignOpponents1;  // the first fighter's ladder
  std::vector<AssetRef<OpponentData>> campaignOpponents2;  // the second fighter's ladder
  bool goToUpgradeMenu = false;  // the result screen's quick upgrade: open the fighter's shop
  /// Difficulty of the opponent in a duel outside the ladder (the ladder's records set their own).
  AILevel freeDuelLevel = AILevel::Medium;
  /// Both fighters are driven by their brains (balance runs); the player's at `playerLevel`.
  bool aiVersusAi = false;
  AILevel playerLevel = AILevel::Medium;

  static Ref<BattleSentinel> instance;
  static constexpr int kStages = 10;

  template <class D>
  static void Describe(D& d) {
    d.Field("character1Chosen", &BattleSentinel::character1Chosen);
    d.Field("playerTemplate", &BattleSentinel::playerTemplate);
    d.Field("playerTemplate2", &BattleSentinel::playerTemplate2);
    d.Field("enemyTemplate", &BattleSentinel::enemyTemplate);
    d.Field("campaignMode", &BattleSentinel::campaignMode);
    d.Field("selectedStage", &BattleSentinel::selectedStage);
    d.Field("campaignOpponents1", &BattleSentinel::campaignOpponents1);
    d.Field("campaignOpponents2", &BattleSentinel::campaignOpponents2);
    d.Field("goToUpgradeMenu", &BattleSentinel::goToUpgradeMenu);
    d.Field("freeDuelLevel", &BattleSentinel::freeDuelLevel);
    d.Field("aiVersusAi", &BattleSentinel::aiVersusAi);
    d.Field("playerLevel", &BattleSentinel::playerLevel);
    d.Method("NextStage", &BattleSentinel::NextStage);
    d.Method("ChooseFighter", &BattleSentinel::ChooseFighter);
    d.Method("StartStage", &BattleSentinel::StartStage);
    d.Method("StartFreeDuel", &BattleSentinel::StartFreeDuel);
  }

  /// Takes `instance` and survives scene loads, or removes this later copy; the first copy
  /// also takes what the command line asked of the arena.
  void Created() override;
  void Destroyed() override;

  /// The opponent of `selectedStage` in the chosen fighter's ladder, or null.
  OpponentData* GetOpponent() const;
  /// The next stage, and stage 0 after the last.
  void NextStage();
  /// The template of the chosen player fighter.
  const AssetRef<ObjectTemplate>& PlayerTemplate() const { return character1Chosen ? playerTemplate : playerTemplate2; }
  /// The save store's name of the chosen fighter's furthest stage ("campaign1" or "campaign2").
  const char* HighName() const { return character1Chosen ? "campaign1" : "campaign2"; }

  // For the menu's buttons (through `instance`: a menu's own copy may have removed itself).
  /// 1 for the first fighter, 2 for the second.
  void ChooseFighter(int fighter);
  /// A ladder stage (0 to 9) of the chosen fighter: loads "Arena".
  void StartStage(int stage);
  /// A duel outside the ladder against the player's own build: loads "Arena".
  void StartFreeDuel();
};

}  // namespace tc
