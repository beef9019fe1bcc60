#pragma once
// The menu's way into the arena: the fighter choice (two cards) and the chosen fighter's ladder
// of ten stages, locked beyond the furthest stage won + 1.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/serialize.h"
#include "game/catalog/upgrade_data.h"

namespace tc {

class Button;
class Image;
class MenuNavigator;
class SceneObject;
class Text;

enum class LadderStageState { Locked = 0, Open = 1, Won = 2 };
TC_ENUM(LadderStageState, Locked, Open, Won)

/// The ladder's rules, shared by the cards and by whoever starts a stage.
struct ArenaLadder {
  static constexpr int kStages = 10;
  /// The furthest stage of the ladder saved under `saveName` ("campaign1", "campaign2") that has
  /// been won, or -1 when none has (no save store, or no such record). The record holds the
  /// number of stages won from the bottom, so that "none" and "stage 0" differ.
  static int FurthestWon(std::string_view saveName);
  /// A stage up to the furthest won is won, the one after it open, the rest locked.
  static LadderStageState StageState(int stage, int furthestWon);
  /// "EASY" for stages 0 to 2, "MEDIUM" 3 to 5, "HARD" 6 to 8, "ULTRA" 9: the ladder's plan, for a
  /// stage whose opponent does not say.
  static const char* DifficultyLabel(int stage);
  /// The index (0..3) of the part a first win at `stage` unlocks (stages 1, 3, 5, 7), else -1.
  static int UnlockIndex(int stage);
};

/// One fighter on the choice page: its portrait (the equipped head's icon), name, the four parts
/// it wears now and how far up its ladder it has won. Also the fighter's data the ladder page
/// shows: which save record holds its ladder and which parts its wins unlock.
class FighterCard : public Component {
  TC_COMPONENT(FighterCard, Component)
  /// 1 or 2: the fighter's number in the arena (the first one is `character1Chosen`).
  int fighter = 1;
  std::string fighterName;
  /// The save store's high record of the furthest stage won on this fighter's ladder.
  std::string ladderSave = "campaign1";
  /// The save store's equip slots of the fighter's head, body, arms and legs, in that order.
  std::vector<std::string> partSlots;
  /// The parts a first win at stage 1, 3, 5 and 7 unlocks, in that order.
  std::vector<AssetRef<UpgradeData>> unlocks;
  Ref<Image> portrait;
  Ref<Text> nameText;
  Ref<Text> partsText;
  Ref<Text> progressText;

  template <class D>
  static void Describe(D& d) {
    d.Field("fighter", &FighterCard::fighter);
    d.Field("fighterName", &FighterCard::fighterName);
    d.Field("ladderSave", &FighterCard::ladderSave);
    d.Field("partSlots", &FighterCard::partSlots);
    d.Field("unlocks", &FighterCard::unlocks);
    d.Field("portrait", &FighterCard::portrait);
    d.Field("nameText", &FighterCard::nameText);
    d.Field("partsText", &FighterCard::partsText);
    d.Field("progressText", &FighterCard::progressText);
    d.Method("Refresh", &FighterCard::Refresh);
  }

  /// Reads the equipped parts and the ladder record again.
  void Refresh();
  /// The catalogue item equipped in slot `index` of `partSlots`, or null (no slot, nothing
  /// stored, or an item the catalogue lacks: logged once).
  UpgradeData* EquippedPart(size_t index) const;
};

/// One stage of the ladder page: its button, difficulty and opponent, the lock over a locked
/// stage, the mark of a won one, and the part a first win unlocks.
class ArenaStageCard : public Component {
  TC_COMPONENT(ArenaStageCard, Component)
  /// 0 to 9; the button reads one more.
  int stage = 0;
  Ref<Button> button;
  Ref<Text> difficultyText;
  /// The stage opponent's name, shown on locked stages too: what waits up the ladder.
  Ref<Text> opponentText;
  Ref<SceneObject> lock;
  Ref<SceneObject> wonMark;
  Ref<SceneObject> unlockRow;
  Ref<Image> unlockIcon;
  Ref<Text> unlockText;
  LadderStageState state = LadderStageState::Locked;

  template <class D>
  static void Describe(D& d) {
    d.Field("stage", &ArenaStageCard::stage);
    d.Field("button", &ArenaStageCard::button);
    d.Field("difficultyText", &ArenaStageCard::difficultyText);
    d.Field("opponentText", &ArenaStageCard::opponentText);
    d.Field("lock", &ArenaStageCard::lock);
    d.Field("wonMark", &ArenaStageCard::wonMark);
    d.Field("unlockRow", &ArenaStageCard::unlockRow);
    d.Field("unlockIcon", &ArenaStageCard::unlockIcon);
    d.Field("unlockText", &ArenaStageCard::unlockText);
    d.Field("state", &ArenaStageCard::state);
  }

  /// Shows the stage as `s`, with its difficulty, its opponent's name and (when not null) the part
  /// it unlocks.
  void Show(LadderStageState s, std::string_view difficulty, std::string_view opponent, const UpgradeData* unlock);
};

/// On the menu's master object. The ARENA entry opens the fighter choice; a fighter's FIGHT
/// button opens its ladder, an open stage starts the duel (BattleSentinel: fighter, campaign
/// mode, stage) and its PARTS button opens the fighter's shop screen.
class ArenaSelector : public Component {
  TC_COMPONENT(ArenaSelector, Component)
  std::vector<Ref<FighterCard>> fighters;
  std::vector<Ref<ArenaStageCard>> stages;
  Ref<Text> ladderTitle;
  Ref<Image> ladderPortrait;
  /// The ladder page's key navigation: the focus starts on the stage to play next.
  Ref<MenuNavigator> ladderNavigator;
  /// The menu pages of the choice and of the ladder (children of the menu's `pages`).
  std::string choicePage = "Fighters";
  std::string ladderPage = "Ladder";
  /// The fighter whose ladder is shown, 1 or 2.
  int chosenFighter = 1;

  template <class D>
  static void Describe(D& d) {
    d.Field("fighters", &ArenaSelector::fighters);
    d.Field("stages", &ArenaSelector::stages);
    d.Field("ladderTitle", &ArenaSelector::ladderTitle);
    d.Field("ladderPortrait", &ArenaSelector::ladderPortrait);
    d.Field("ladderNavigator", &ArenaSelector::ladderNavigator);
    d.Field("choicePage", &ArenaSelector::choicePage);
    d.Field("ladderPage", &ArenaSelector::ladderPage);
    d.Field("chosenFighter", &ArenaSelector::chosenFighter);
    d.Method("Open", &ArenaSelector::Open);
    d.Method("ChooseFighter", &ArenaSelector::ChooseFighter);
    d.Method("PlayStage", &ArenaSelector::PlayStage);
    d.Method("FighterShop", &ArenaSelector::FighterShop);
    d.Method("ChosenFighterShop", &ArenaSelector::ChosenFighterShop);
    d.Method("Refresh", &ArenaSelector::Refresh);
  }

  /// Back from a duel: the fighter's ladder, or its shop screen when the result screen asked for
  /// it (`goToUpgradeMenu`). Back from the fighter's shop screen: its ladder.
  void FirstFrame() override;
  /// Shows the fighter choice with both cards read again.
  void Open();
  /// Shows fighter `fighter`'s ladder.
  void ChooseFighter(int fighter);
  /// Starts stage `stage` of the chosen fighter's ladder, unless it is locked.
  void PlayStage(int stage);
  /// Opens the shop screen of fighter `fighter`.
  void FighterShop(int fighter);
  /// Opens the shop screen of the fighter whose ladder is shown.
  void ChosenFighterShop();
  /// Reads the cards and the ladder again.
  void Refresh();

  /// The card of fighter `fighter`, or null.
  FighterCard* Card(int fighter) const;

 private:
  void ShowPage(const std::string& page);
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/menu_navigator.h"
#include "engine/ui/text.h"
