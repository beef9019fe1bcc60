#pragma once
// Pays a dead unit's credits into the run.
#include "engine/core/component.h"
#include "game/units/unit_base.h"

namespace tc {

/// On the unit's death, `GameMaster.AddCredits(moneyAmount)`.
class AddMoneyOnDeath : public Component {
  TC_COMPONENT(AddMoneyOnDeath, Component)
  Ref<UnitBase> target;  // looked up when empty
  int moneyAmount = 0;   // credits

  template <class D>
  static void Describe(D& d) {
    d.Field("target", &AddMoneyOnDeath::target);
    d.Field("moneyAmount", &AddMoneyOnDeath::moneyAmount);
  }

  /// Finds the unit and listens to its death; warns and stays inactive without one.
  void FirstFrame() override;

 private:
  void Death();
};

}  // namespace tc
