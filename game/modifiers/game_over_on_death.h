#pragma once
// Ends the run when a unit dies or is removed.
#include "engine/core/component.h"
#include "game/units/unit_base.h"

namespace tc {

/// When the unit dies, or is removed without dying, calls `GameMaster.GameOver(victory)`, after
/// `delay` seconds when it is above 0. One end per modifier: a unit that dies and is removed
/// later does not end the run twice.
class GameOverOnDeath : public Component {
  TC_COMPONENT(GameOverOnDeath, Component)
  Ref<UnitBase> target;  // its own unit when empty
  bool victory = true;
  float delay = 0;  // seconds

  template <class D>
  static void Describe(D& d) {
    d.Field("target", &GameOverOnDeath::target);
    d.Field("victory", &GameOverOnDeath::victory);
    d.Field("delay", &GameOverOnDeath::delay);
    d.Method("RealGameOver", &GameOverOnDeath::RealGameOver);
  }

  /// Takes its own unit when none is set and listens to its death and removal.
  void FirstFrame() override;
  /// Ends the run now (also reached by the delayed call of that name).
  void RealGameOver();

 private:
  void End();
  bool ended_ = false;
};

}  // namespace tc
