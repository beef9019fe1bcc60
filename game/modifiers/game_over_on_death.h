#pragma once
// Ends the run when a unit dies or is removed.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/units/unit_base.h"

namespace tc {

/// When the unit dies, raises `OnGameOver(victory)` and calls `GameMaster.GameOver(victory)` after `delay` seconds (at once for 0
/// or less); when it is removed without dying, at once, since its object is going. A game over
/// still pending when the object goes is not lost: it happens then. One end per modifier, so a
/// unit that dies and is removed later does not end the run twice.
class GameOverOnDeath : public Component {
  TC_COMPONENT(GameOverOnDeath, Component)
  Ref<UnitBase> target;  // its own unit when empty
  bool victory = true;
  float delay = 0;  // seconds
  /// The end this modifier reports, once; the arena's master listens here, having no run master.
  Event<bool> OnGameOver;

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
  /// A game over still waiting for its delay happens now.
  void Destroyed() override;

 private:
  void Death();
  void Removal();
  bool ended_ = false;    // this modifier has ended the run or is about to
  bool pending_ = false;  // waiting for the delay
};

}  // namespace tc
