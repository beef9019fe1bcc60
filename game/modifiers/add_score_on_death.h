#pragma once
// Reports a dead unit's points and kill to the run.
#include <string>

#include "engine/core/component.h"
#include "game/units/enemy_type.h"
#include "game/units/unit_base.h"

namespace tc {

/// On the unit's death, `GameMaster.ReportKill(isKill, scoreAmount, type, enemyName)`.
class AddScoreOnDeath : public Component {
  TC_COMPONENT(AddScoreOnDeath, Component)
  Ref<UnitBase> target;  // looked up when empty
  bool isKill = true;
  float scoreAmount = 0;  // points
  EnemyType type = EnemyType::Any;
  std::string enemyName;  // kill tallies are kept per name

  template <class D>
  static void Describe(D& d) {
    d.Field("target", &AddScoreOnDeath::target);
    d.Field("isKill", &AddScoreOnDeath::isKill);
    d.Field("scoreAmount", &AddScoreOnDeath::scoreAmount);
    // A component's "type" key names its class, so the category is written as "enemyType".
    d.Field("enemyType", &AddScoreOnDeath::type);
    d.Field("enemyName", &AddScoreOnDeath::enemyName);
  }

  /// Finds the unit and listens to its death; warns and stays inactive without one.
  void FirstFrame() override;

 private:
  void Death();
};
}  // namespace tc
