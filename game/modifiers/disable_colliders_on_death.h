#pragma once
// Lets a dead unit's body fall through or stop touching anything.
#include "engine/core/component.h"
#include "game/units/unit_base.h"

namespace tc {

/// On the unit's death, turns every active collider on this object and its children into a
/// trigger (or disables it), leaving colliders on the "GroundCollider" layer alone if asked.
/// Listens from creation, so it runs before the first-frame listeners of the same death.
class DisableCollidersOnDeath : public Component {
  TC_COMPONENT(DisableCollidersOnDeath, Component)
  Ref<UnitBase> target;  // its own unit when empty
  bool setToTrigger = true;
  bool dontDisableGroundCollider = true;

  template <class D>
  static void Describe(D& d) {
    d.Field("target", &DisableCollidersOnDeath::target);
    d.Field("setToTrigger", &DisableCollidersOnDeath::setToTrigger);
    d.Field("dontDisableGroundCollider", &DisableCollidersOnDeath::dontDisableGroundCollider);
  }

  /// Takes its own unit when none is set and listens to its death.
  void Created() override;

 private:
  void Death();
};

}  // namespace tc
