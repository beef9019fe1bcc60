#include "game/modifiers/game_over_on_death.h"

#include "game/modes/game_master.h"

namespace tc {

TC_REGISTER_COMPONENT(GameOverOnDeath);

void GameOverOnDeath::FirstFrame() {
  if (!target) target = GetComponent<UnitBase>();
  if (!target) return;
  target->OnDeath.Add(this, [this] { End(); });
  target->OnRemove.Add(this, [this] { End(); });
}

void GameOverOnDeath::End() {
  if (ended_) return;
  ended_ = true;
  if (delay > 0)
    Schedule("RealGameOver", delay);
  else
    RealGameOver();
}

void GameOverOnDeath::RealGameOver() {
  if (GameMaster* master = GameMaster::instance.Get()) master->GameOver(victory);
}

}  // namespace tc
