#pragma once
// Shatters a dead unit's sprite into physics fragments.
#include "engine/core/component.h"
#include "game/modifiers/sprite_shatterer.h"
#include "game/units/unit_base.h"

namespace tc {

/// On the unit's death, `explode()` on the sprite shatterer.
class ExplodeOnDeath : public Component {
  TC_COMPONENT(ExplodeOnDeath, Component)
  Ref<SpriteShatterer> exploder;  // its own when empty
  Ref<UnitBase> target;           // its own unit when empty

  template <class D>
  static void Describe(D& d) {
    d.Field("exploder", &ExplodeOnDeath::exploder);
    d.Field("target", &ExplodeOnDeath::target);
  }

  /// Takes its own shatterer and unit when none are set.
  void Created() override;
  /// Listens to the unit's death.
  void FirstFrame() override;

 private:
  void Death();
};

}  // namespace tc
