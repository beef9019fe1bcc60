/*
 * Closes a run in two steps: the first game over is recorded at once, and its results are settled
 * after a delay. Settling freezes time and pays the credits before the panel is filled, because
 * the panel reads the balance back from the store. The figures come from the run's master, which
 * must still exist for the cause, distance and kills to be written.
 */
#include "game/modes/game_over_servant.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/ads/ads_manager.h"
#include "game/modes/end_cause.h"
#include "game/modes/float_to_time_string.h"
#include "game/modes/game_master.h"
#include "game/save/data_save_sentinel.h"

namespace tc {

TC_REGISTER_COMPONENT(GameOverServant);

namespace {
void SetLabel(const Ref<Text>& label, std::string text) {
  // A panel may leave out any of its texts; an unset label is skipped.
  if (Text* t = label.Get()) t->SetText(std::move(text));
}
}  // namespace

void GameOverServant::GameOver(GameType game, bool success) {
  if (gameOverTaken) {
    Log::Info("GameOverServant: the run is already over; ignoring a second game over");
    return;
  }
  gameOverTaken = true;
  gameType = game;
  isSuccessful = success;
  // Time is not stopped here: the delay runs on game time, so a zero time scale would hold it up.
  Schedule("DelayedGameOver", gameOverDelay);
}

void GameOverServant::DelayedGameOver() {
  if (AdsManager* ads = AdsManager::instance.Get()) ads->ShowBanner();
  Time::timeScale = 0;
  GameMaster* master = GameMaster::instance.Get();
  // The pause flag also keeps the pause key and a loss of focus from opening the pause panel over
  // the results.
  if (master) master->gamePaused = true;
  // Read after the delay, so credits picked up since the run ended are paid too.
  const int runCredits = master ? master->credits : 0;
  if (DataSaveSentinel* store = DataSaveSentinel::instance.Get()) store->AddCurrency("credits", runCredits);
  else Log::Error("GameOverServant: no save store; the run's {} credits are not saved", runCredits);
  moneyGained = static_cast<float>(runCredits);
  OpenNext();
}

void GameOverServant::OpenNext() {
  if (SceneObject* panel = gameOverPanel.Get()) panel->SetActive(true);
  DataSaveSentinel* store = DataSaveSentinel::instance.Get();
  const IntNamedData* balance = store ? store->FindCurrency("credits") : nullptr;
  // The total already includes this run: 120 saved plus 30 earned shows 150.
  SetLabel(totalMoneyText, fmt::format("{}", balance ? balance->data : 0));
  if (AdsManager* ads = AdsManager::instance.Get()) ads->ShowInterstitial();
  if (MenuSequenceDisplayer* seq = GOSeq.Get()) seq->Open();
  GameMaster* master = GameMaster::instance.Get();
  const float score = master ? master->score : 0;
  SetLabel(scoreText, fmt::format("{}", static_cast<long long>(score)));
  SetLabel(timeText, FloatToTimeString::Convert(master ? master->gameTime : 0));
  SetLabel(moneyGainText, fmt::format("+{}", static_cast<long long>(moneyGained)));
  // A won stage is not a defeat; the heading says so (the cause line says which stage result).
  if (isSuccessful && !successTitle.empty()) {
    SetLabel(titleText, successTitle);
    if (Text* title = titleText.Get()) title->SetColor(successTitleColor);
  }
  if (master) {
    SetLabel(causeText, EndCauseInWords(RunEndCause(world(), *master, this), causeNames));
    // Only whole metres reached count: 123.9 reads "123 m".
    SetLabel(distanceText, fmt::format("{} m", static_cast<long long>(std::floor(master->distanceRan))));
    SetLabel(killsText, fmt::format("{}", master->totalKills));
  }
  // Without a store nothing is compared and the marker stays hidden.
  newBest = store && store->SetHigh("endless", score);
  if (SceneObject* marker = highScoreText.Get()) marker->SetActive(newBest);
  // From here on, resuming from the pause panel no longer restarts time.
  resultsShown = true;
}

}  // namespace tc
