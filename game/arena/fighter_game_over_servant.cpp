#include "game/arena/fighter_game_over_servant.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/ads/ads_manager.h"
#include "game/arena/battle_sentinel.h"
#include "game/arena/fighter_game_master.h"
#include "game/save/data_save_sentinel.h"

namespace tc {

TC_REGISTER_COMPONENT(FighterGameOverServant);

int FighterGameOverServant::UnlockIndex(int stage) {
  for (int i = 0; i < 4; ++i)
    if (kUnlockStages[i] == stage) return i;
  return -1;
}

void FighterGameOverServant::GameOver(bool isVictory) {
  isWin_ = isVictory;
  Schedule("DelayedGameOver", gameOverDelay);
}

void FighterGameOverServant::DelayedGameOver() {
  if (SceneObject* panel = resultPanel.Get()) panel->SetActive(true);
  if (AdsManager* ads = AdsManager::instance.Get()) ads->ShowBanner();
  Time::timeScale = 0;
  if (FighterGameMaster* master = FighterGameMaster::instance.Get()) master->gamePaused = true;
  BattleSentinel* battle = BattleSentinel::instance.Get();
  const bool ladder = battle && battle->campaignMode;
  if (isWin_) {
    if (Text* t = winText.Get()) {
      t->SetText("Victory!");
      t->SetColor(winColor);
    }
    if (!ladder) {
      if (SceneObject* next = nextButton.Get()) next->SetActive(false);
    } else if (DataSaveSentinel* store = DataSaveSentinel::instance.Get()) {
      // Kept as the number of ladder stages won in a row from the bottom (stage + 1), so that a
      // fresh save's 0 means "none won" and the first win, at stage 0, is recorded too.
      stageRecorded = store->SetHigh(battle->HighName(), static_cast<float>(battle->selectedStage + 1));
      if (stageRecorded) {
        GrantUnlocks(battle->selectedStage, battle->character1Chosen);
        const int index = UnlockIndex(battle->selectedStage);
        if (index >= 0) ShowUnlock(index, battle->character1Chosen);
        else ShowStageOpened(battle->selectedStage);
      }
    } else {
      Log::Error("FighterGameOverServant: no save store; the ladder win is not recorded");
    }
  } else {
    if (Text* t = winText.Get()) {
      t->SetText("Defeat");
      t->SetColor(loseColor);
    }
    if (SceneObject* next = nextButton.Get()) next->SetActive(false);
  }
  resultShown = true;
  if (MenuSequenceDisplayer* seq = GOSeq.Get()) seq->Open();
}

void FighterGameOverServant::ShowUnlock(int index, bool firstFighter) {
  const auto& sprites = firstFighter ? character1Unlocks : character2Unlocks;
  const auto& texts = firstFighter ? character1UnlocksText : character2UnlocksText;
  const auto& items = firstFighter ? character1UnlockItems : character2UnlockItems;
  const size_t i = static_cast<size_t>(index);
  if (SceneObject* button = quickUpgradeButton.Get()) button->SetActive(true);
  if (Image* bg = unlockBgImage.Get()) bg->SetEnabled(true);
  if (Image* icon = unlockedItem.Get(); icon && i < sprites.size()) icon->SetSprite(sprites[i].Get());
  if (Image* icon = unlockedItem.Get()) icon->SetEnabled(true);
  if (Text* t = unlockedText.Get(); t && i < texts.size()) t->SetText(texts[i]);
  if (Text* t = unlockHeading.Get()) t->SetText("NEW PART UNLOCKED");
  if (SceneObject* screen = unlockScreen.Get()) screen->SetActive(true);
  if (i < items.size()) unlockedPart = items[i];
}

void FighterGameOverServant::ShowStageOpened(int stage) {
  // Stages show to the player counted from 1; the stage after `stage` is its number + 2.
  const bool last = stage >= BattleSentinel::kStages - 1;
  if (Image* icon = unlockedItem.Get()) icon->SetEnabled(false);
  if (Text* t = unlockHeading.Get()) t->SetText(last ? "LADDER CLEARED" : "NEXT STAGE OPEN");
  if (Text* t = unlockedText.Get())
    t->SetText(last ? std::string("Every opponent on the ladder is beaten")
                    : "Stage " + std::to_string(stage + 2) + " is open");
  if (SceneObject* screen = unlockScreen.Get()) screen->SetActive(true);
}

void FighterGameOverServant::GrantUnlocks(int stage, bool firstFighter) {
  // Every part of a stage up to this one is the player's from now on (owned at level 0, ready to
  // equip in the fighter's shop): a ladder entered further up still gives what lies below.
  const auto& items = firstFighter ? character1UnlockItems : character2UnlockItems;
  DataSaveSentinel* store = DataSaveSentinel::instance.Get();
  if (!store) return;
  for (int i = 0; i < 4; ++i) {
    const size_t k = static_cast<size_t>(i);
    if (kUnlockStages[i] > stage || k >= items.size() || items[k].empty()) continue;
    IntNamedData* level = store->FindUpgrade(items[k]);
    if (level && level->data < 0) store->AddUpgrade(items[k], 1);
  }
}

}  // namespace tc
