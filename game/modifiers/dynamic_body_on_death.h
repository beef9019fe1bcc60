#pragma once
// Lets a dead unit fall: its body turns dynamic and is pushed.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/units/unit_base.h"

namespace tc {

/// On the unit's death: optionally detaches the unit from its parent (keeping its world pose),
/// makes its rigid body dynamic and gives it the impulse `addForce` and angular impulse `addTorque`.
class DynamicBodyOnDeath : public Component {
  TC_COMPONENT(DynamicBodyOnDeath, Component)
  Ref<UnitBase> target;  // its own unit when empty
  Vec2 addForce;
  float addTorque = 0;
  bool detachFromParent = false;

  template <class D>
  static void Describe(D& d) {
    d.Field("target", &DynamicBodyOnDeath::target);
    d.Field("addForce", &DynamicBodyOnDeath::addForce);
    d.Field("addTorque", &DynamicBodyOnDeath::addTorque);
    d.Field("detachFromParent", &DynamicBodyOnDeath::detachFromParent);
  }

  /// Takes its own unit when none is set.
  void Created() override;
  /// Listens to the unit's death.
  void FirstFrame() override;

 private:
  void Death();
};

}  // namespace tc
