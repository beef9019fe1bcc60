#include "game/modes/game_pause_servant.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/platform/services.h"
#include "game/ads/ads_manager.h"
#include "game/modes/game_master.h"
#include "game/modes/game_over_servant.h"

namespace tc {

TC_REGISTER_COMPONENT(GamePauseServant);

void GamePauseServant::Pause() { SetPaused(true); }
void GamePauseServant::UnPause() { SetPaused(false); }

void GamePauseServant::Created() {
  Services::FocusChanged().Add(*this, [this](bool focused) { FocusChanged(focused); });
}

void GamePauseServant::Frame() {
  const GameMaster* master = GameMaster::instance.Get();
  if (master && (master->gamePaused || master->gameIsOver)) return;
  if (world().System<Input>().CommandPressed("pause")) Pause();
}

void GamePauseServant::FocusChanged(bool focused) {
  // Focus coming back resumes nothing: the player does, from the pause panel.
  if (focused) return;
  // Already paused, or frozen behind the game-over panel: nothing to add.
  if (const GameMaster* master = GameMaster::instance.Get(); master && master->gamePaused) return;
  Pause();
}

void GamePauseServant::SetPaused(bool paused) {
  if (SceneObject* panel = pausePanel.Get()) panel->SetActive(paused);
  GameMaster* master = GameMaster::instance.Get();
  // Resuming behind the game-over panel would run the finished run on; it stays frozen.
  const GameOverServant* servant = master ? master->GOMan.Get() : nullptr;
  const bool runFrozen = master && master->gameIsOver && servant && servant->resultsShown;
  if (!runFrozen) {
    Time::timeScale = paused ? 0.0f : 1.0f;
    if (master) master->gamePaused = paused;
  }
  if (AdsManager* ads = AdsManager::instance.Get()) {
    if (paused) ads->ShowBanner();
    else ads->HideBanner();
  }
}

}  // namespace tc
