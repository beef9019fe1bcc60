/*
 * Drives the fighter choice and the ladder pages, and hands the chosen duel or shop visit to
 * BattleSentinel. ArenaLadder turns the saved count of wins into stage states; Refresh pushes
 * those, with opponents and unlocks, into the cards. ChooseFighter, PlayStage and FighterShop act
 * on `chosenFighter` and write their choice to BattleSentinel before asking for the scene change.
 * On the way back, FirstFrame reads BattleSentinel and the scene history to decide which screen to
 * show.
 */
#include "game/menu/arena_selector.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "game/arena/battle_sentinel.h"
#include "game/catalog/data_storage_sentinel.h"
#include "game/menu/main_menu_master.h"
#include "game/modes/scene_change_sentinel.h"
#include "game/save/data_save_sentinel.h"

namespace tc {

TC_REGISTER_COMPONENT(FighterCard);
TC_REGISTER_COMPONENT(ArenaStageCard);
TC_REGISTER_COMPONENT(ArenaSelector);

namespace {

// In the slot order of `FighterCard::partSlots`; the two are read with the same index.
constexpr const char* kPartNames[] = {"HEAD", "BODY", "ARMS", "LEGS"};

// Accepts null, so a card may go without a lock, mark or unlock row.
void SetShown(SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}

const char* LevelLabel(AILevel level) {
  switch (level) {
    case AILevel::Easy: return "EASY";
    case AILevel::Medium: return "MEDIUM";
    case AILevel::Hard: return "HARD";
    case AILevel::Ultra: return "ULTRA";
  }
  // Reached by a value outside the enum, which the switch lets through.
  return "EASY";
}

}  // namespace

int ArenaLadder::FurthestWon(std::string_view saveName) {
  const DataSaveSentinel* save = DataSaveSentinel::instance.Get();
  if (!save) return -1;
  // The record is a count and the result an index: 3 stages won gives 2, while 0, a negative
  // record or none at all gives -1.
  auto it = save->highsD.find(saveName);
  // A record below "none won" (a store written by something else) must not lock stage 0.
  return it == save->highsD.end() ? -1 : std::max(0, it->second->data) - 1;
}

// With `furthestWon` 2, stages 0 to 2 are won, 3 is open and 4 to 9 are locked. With -1 stage 0 is
// open, and with 9 no stage is merely open. Numbers off the ladder count as locked, which
// PlayStage relies on to refuse them.
LadderStageState ArenaLadder::StageState(int stage, int furthestWon) {
  if (stage < 0 || stage >= kStages) return LadderStageState::Locked;
  if (stage <= furthestWon) return LadderStageState::Won;
  return stage == furthestWon + 1 ? LadderStageState::Open : LadderStageState::Locked;
}

const char* ArenaLadder::DifficultyLabel(int stage) {
  if (stage <= 2) return "EASY";
  if (stage <= 5) return "MEDIUM";
  if (stage <= 8) return "HARD";
  return "ULTRA";
}

int ArenaLadder::UnlockIndex(int stage) {
  switch (stage) {
    case 1: return 0;
    case 3: return 1;
    case 5: return 2;
    case 7: return 3;
    default: return -1;
  }
}

UpgradeData* FighterCard::EquippedPart(size_t index) const {
  const DataSaveSentinel* save = DataSaveSentinel::instance.Get();
  const DataStorageSentinel* catalogue = DataStorageSentinel::instance.Get();
  if (!save || !catalogue || index >= partSlots.size()) return nullptr;
  auto it = save->equippedD.find(partSlots[index]);
  if (it == save->equippedD.end() || it->second->data.empty()) return nullptr;
  // The catalogue logs an unknown name itself.
  return catalogue->GetUpgrade(it->second->data);
}

void FighterCard::Refresh() {
  if (Text* t = nameText.Get()) t->SetText(fighterName);
  std::string parts;
  // Stops at the shorter of the two lists, so surplus slots are not listed; a slot with no part
  // shows "-".
  for (size_t i = 0; i < partSlots.size() && i < std::size(kPartNames); ++i) {
    const UpgradeData* part = EquippedPart(i);
    if (!parts.empty()) parts += "\n";
    parts += fmt::format("{}  {}", kPartNames[i], part ? part->itemName : std::string("-"));
  }
  if (Text* t = partsText.Get()) t->SetText(parts);
  if (Image* p = portrait.Get()) {
    // Without an equipped head the portrait keeps the sprite it has.
    if (const UpgradeData* head = EquippedPart(0)) p->sprite = head->itemIcon;
  }
  // Turns the index back into a count: 2 reads as 3 / 10, and -1 as 0 / 10.
  const int won = ArenaLadder::FurthestWon(ladderSave) + 1;
  if (Text* t = progressText.Get()) t->SetText(fmt::format("LADDER  {} / {}", won, ArenaLadder::kStages));
}

void ArenaStageCard::Show(LadderStageState s, std::string_view difficulty, std::string_view opponent,
                          const UpgradeData* unlock) {
  // Kept because ChooseFighter reads it to find the stage to focus.
  state = s;
  if (Button* b = button.Get()) b->SetInteractable(s != LadderStageState::Locked);
  if (Text* t = difficultyText.Get()) t->SetText(std::string(difficulty));
  if (Text* t = opponentText.Get()) t->SetText(std::string(opponent));
  SetShown(lock.Get(), s == LadderStageState::Locked);
  SetShown(wonMark.Get(), s == LadderStageState::Won);
  SetShown(unlockRow.Get(), unlock != nullptr);
  // The row is hidden by now, so its old icon and text may stay.
  if (!unlock) return;
  if (Image* i = unlockIcon.Get()) i->sprite = unlock->itemIcon;
  if (Text* t = unlockText.Get()) t->SetText(unlock->itemName);
}

FighterCard* ArenaSelector::Card(int fighter) const {
  for (const Ref<FighterCard>& c : fighters)
    if (FighterCard* card = c.Get(); card && card->fighter == fighter) return card;
  return nullptr;
}

void ArenaSelector::FirstFrame() {
  const SceneChangeSentinel* changer = SceneChangeSentinel::instance.Get();
  // The last entry but one of `scenes` is taken as the scene visited before this one; the size
  // test comes first so that this entry exists.
  const bool fromArena = changer && changer->scenes.size() >= 2 && changer->scenes[changer->scenes.size() - 2] == "Arena";
  BattleSentinel* battle = BattleSentinel::instance.Get();
  // Neither back from a duel nor from the shop: the cards are filled and no page is opened.
  if (!battle || !(fromArena || battle->goToUpgradeMenu)) {
    Refresh();
    return;
  }
  const int fighter = battle->character1Chosen ? 1 : 2;
  // The result screen's quick upgrade: on to the fighter's shop screen, the flag kept for it.
  if (fromArena && battle->goToUpgradeMenu && Card(fighter)) {
    FighterShop(fighter);
    return;
  }
  // The flag has served its purpose here; left set, it would be read again as a return from the
  // shop. ChooseFighter then opens the ladder, or logs a warning and shows no page if the fighter
  // has no card.
  battle->goToUpgradeMenu = false;
  ChooseFighter(fighter);
}

void ArenaSelector::ShowPage(const std::string& page) {
  if (MainMenuMaster* menu = MainMenuMaster::instance.Get()) menu->ShowPage(page);
}

void ArenaSelector::Open() {
  Refresh();
  ShowPage(choicePage);
}

void ArenaSelector::Refresh() {
  // The cards go first, since the ladder portrait below copies the sprite the card has just been
  // given.
  for (const Ref<FighterCard>& c : fighters)
    if (FighterCard* card = c.Get()) card->Refresh();
  const FighterCard* card = Card(chosenFighter);
  if (Text* t = ladderTitle.Get()) t->SetText(fmt::format("{} LADDER", card ? card->fighterName : std::string()));
  if (Image* p = ladderPortrait.Get(); p && card)
    if (Image* from = card->portrait.Get()) p->sprite = from->sprite;
  // Without a card the ladder is drawn as if nothing were won: stage 0 open, the rest locked.
  const int furthest = card ? ArenaLadder::FurthestWon(card->ladderSave) : -1;
  const BattleSentinel* battle = BattleSentinel::instance.Get();
  for (const Ref<ArenaStageCard>& s : stages) {
    ArenaStageCard* stage = s.Get();
    if (!stage) continue;
    // The ladder's plan is the fallback; an opponent found below replaces it with the label of its
    // own AI level.
    std::string difficulty = ArenaLadder::DifficultyLabel(stage->stage);
    std::string name;
    if (battle) {
      // Any number other than 1 uses the second ladder.
      const auto& ladder = chosenFighter == 1 ? battle->campaignOpponents1 : battle->campaignOpponents2;
      if (stage->stage >= 0 && static_cast<size_t>(stage->stage) < ladder.size())
        if (const OpponentData* opponent = ladder[static_cast<size_t>(stage->stage)].Get()) {
          difficulty = LevelLabel(opponent->aiLevel);
          name = opponent->opponentName;
        }
    }
    const UpgradeData* unlock = nullptr;
    const int index = ArenaLadder::UnlockIndex(stage->stage);
    // An `unlocks` list that is too short leaves `unlock` null, and the card hides its row.
    if (card && index >= 0 && static_cast<size_t>(index) < card->unlocks.size())
      unlock = card->unlocks[static_cast<size_t>(index)].Get();
    stage->Show(ArenaLadder::StageState(stage->stage, furthest), difficulty, name, unlock);
  }
}

void ArenaSelector::ChooseFighter(int fighter) {
  if (!Card(fighter)) {
    Log::Warning("ArenaSelector: no fighter {}", fighter);
    return;
  }
  chosenFighter = fighter;
  // Must run before the search below, which depends on the states it stores in the stage cards.
  Refresh();
  // Keys and pad start on the stage to play next (the last one once the whole ladder is won).
  if (MenuNavigator* nav = ladderNavigator.Get()) {
    Button* next = nullptr;
    // Each unlocked card replaces the one before, so `stages` must be listed from the bottom up.
    // With stages 0 to 2 won, the search ends on stage 3's button.
    for (const Ref<ArenaStageCard>& s : stages)
      if (ArenaStageCard* card = s.Get(); card && card->state != LadderStageState::Locked) next = card->button.Get();
    if (next) nav->firstSelected = nav->focused = next;
  }
  ShowPage(ladderPage);
}

void ArenaSelector::PlayStage(int stage) {
  const FighterCard* card = Card(chosenFighter);
  if (!card) return;
  // Checked against the save record, not the card's displayed state, so a call by number obeys the
  // same rule as the button.
  if (ArenaLadder::StageState(stage, ArenaLadder::FurthestWon(card->ladderSave)) == LadderStageState::Locked) {
    Log::Warning("ArenaSelector: stage {} of fighter {}'s ladder is locked", stage, chosenFighter);
    return;
  }
  BattleSentinel* battle = BattleSentinel::instance.Get();
  if (!battle) {
    Log::Error("ArenaSelector: no BattleSentinel; the duel cannot start");
    return;
  }
  battle->ChooseFighter(chosenFighter);
  battle->campaignMode = true;
  battle->selectedStage = stage;
  // Cleared so that coming back from this duel leads to the ladder, unless the flag is set again
  // in the meantime.
  battle->goToUpgradeMenu = false;
  // The menu master, when there is one, handles the departure; otherwise the scene is changed
  // directly.
  if (MainMenuMaster* menu = MainMenuMaster::instance.Get()) menu->Leave("Arena");
  else ChangeScene("Arena");
}

void ArenaSelector::ChosenFighterShop() { FighterShop(chosenFighter); }

void ArenaSelector::FighterShop(int fighter) {
  // Both checks come before any change, so a refused call leaves `chosenFighter` and the battle's
  // settings as they were.
  if (!Card(fighter)) {
    Log::Warning("ArenaSelector: no fighter {}", fighter);
    return;
  }
  BattleSentinel* battle = BattleSentinel::instance.Get();
  if (!battle) {
    Log::Error("ArenaSelector: no BattleSentinel; the fighter's shop cannot open");
    return;
  }
  chosenFighter = fighter;
  battle->ChooseFighter(fighter);
  // The shop scene opens the fighter's screen while this is set, and the menu comes back here.
  battle->goToUpgradeMenu = true;
  if (MainMenuMaster* menu = MainMenuMaster::instance.Get()) menu->Leave("Upgrades");
  else ChangeScene("Upgrades");
}

}  // namespace tc
