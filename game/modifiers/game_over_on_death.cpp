#include "game/modifiers/game_over_on_death.h"

#include "game/modes/game_master.h"

namespace tc {

TC_REGISTER_COMPONENT(GameOverOnDeath);

void GameOverOnDeath::FirstFrame() {
  if (!target) target = GetComponent<UnitBase>();
  if (!target) return;
  target->OnDeath.Add(this, [this] { Death(); });
  target->OnRemove.Add(this, [this] { Removal(); });
}

void GameOverOnDeath::Death() {
  if (ended_) return;
  ended_ = true;
  if (delay > 0) {
    pending_ = true;
    Schedule("RealGameOver", delay);
  } else {
    RealGameOver();
  }
}

void GameOverOnDeath::Removal() {
  // The object goes at the end of this frame and its delayed calls with it: no waiting.
  if (pending_) {
    CancelScheduled("RealGameOver");
    RealGameOver();
    return;
  }
  if (ended_) return;
  ended_ = true;
  RealGameOver();
}

void GameOverOnDeath::Destroyed() {
  if (pending_) RealGameOver();
}

void GameOverOnDeath::RealGameOver() {
  pending_ = false;
  OnGameOver.Raise(victory);
  if (GameMaster* master = GameMaster::instance.Get()) master->GameOver(victory);
}

}  // namespace tc
