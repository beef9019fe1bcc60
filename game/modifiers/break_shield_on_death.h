#pragma once
// A shield unit that, when broken, ends its owner's protection.
#include "engine/core/component.h"
#include "engine/data/content.h"
#include "game/units/unit_base.h"

namespace tc {

/// When the shield unit dies: hides the shield and ends the owner's protection early.
class BreakShieldOnDeath : public Component {
  TC_COMPONENT(BreakShieldOnDeath, Component)
  Ref<UnitBase> shield;  // the shield unit
  Ref<UnitBase> owner;   // the unit the shield protects
  AssetRef<ObjectTemplate> breakEffect;  // spawned where the shield breaks, when set

  template <class D>
  static void Describe(D& d) {
    d.Field("shield", &BreakShieldOnDeath::shield);
    d.Field("owner", &BreakShieldOnDeath::owner);
    d.Field("breakEffect", &BreakShieldOnDeath::breakEffect);
  }

  /// Listens to the shield unit's death.
  void FirstFrame() override;

 private:
  void Death();
};

}  // namespace tc
