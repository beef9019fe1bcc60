#pragma once
// Draws a cooldown's length at random.
#include "engine/core/component.h"
#include "game/skills/condition_cooldown.h"

namespace tc {

/// On its first frame draws the target's `cooldown` from [`minCd`, `maxCd`]; with
/// `reRandomizeOnUse`, every use draws the cooldown of the following use.
class CooldownRandomizer : public Component {
  TC_COMPONENT(CooldownRandomizer, Component)
  float minCd = 0;  // seconds
  float maxCd = 0;  // seconds
  Ref<ConditionCooldown> target;
  bool reRandomizeOnUse = false;

  template <class D>
  static void Describe(D& d) {
    d.Field("minCd", &CooldownRandomizer::minCd);
    d.Field("maxCd", &CooldownRandomizer::maxCd);
    d.Field("target", &CooldownRandomizer::target);
    d.Field("reRandomizeOnUse", &CooldownRandomizer::reRandomizeOnUse);
    d.Method("RandomizeCooldown", &CooldownRandomizer::RandomizeCooldown);
  }

  void FirstFrame() override;
  /// Draws a new `cooldown` for the target.
  void RandomizeCooldown();
};

}  // namespace tc
