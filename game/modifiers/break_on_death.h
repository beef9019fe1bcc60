#pragma once
// Throws a dead unit's loose parts about.
#include <vector>

#include "engine/core/component.h"
#include "engine/data/content.h"
#include "engine/physics/rigidbody2d.h"
#include "game/units/unit_base.h"

namespace tc {

/// On the unit's death, turns every body of `targets` dynamic, kicks each with a random
/// impulse (x 8 to 11, y 0 to 3, whole numbers) and a random torque (-100 to 99), then spawns
/// `breakEffect` at `deathEffectPos`.
class BreakOnDeath : public Component {
  TC_COMPONENT(BreakOnDeath, Component)
  Ref<UnitBase> user;  // looked up when empty
  std::vector<Ref<Rigidbody2D>> targets;
  AssetRef<ObjectTemplate> breakEffect;
  Ref<SceneObject> deathEffectPos;  // this object's position when empty

  template <class D>
  static void Describe(D& d) {
    d.Field("user", &BreakOnDeath::user);
    d.Field("targets", &BreakOnDeath::targets);
    d.Field("breakEffect", &BreakOnDeath::breakEffect);
    d.Field("deathEffectPos", &BreakOnDeath::deathEffectPos);
  }

  /// Listens to the unit's death.
  void FirstFrame() override;

 private:
  void Death();
};

}  // namespace tc
