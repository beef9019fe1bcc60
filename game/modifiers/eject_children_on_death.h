#pragma once
// Releases what a unit carries when it dies (riders, hidden loot), then removes the unit's object.
#include "engine/core/component.h"
#include "game/units/unit_base.h"

namespace tc {

/// On the unit's death, activates every child of this object and moves it to this object's
/// parent (keeping its world pose), then removes this object.
class EjectChildrenOnDeath : public Component {
  TC_COMPONENT(EjectChildrenOnDeath, Component)
  Ref<UnitBase> target;  // its own unit when empty

  template <class D>
  static void Describe(D& d) {
    d.Field("target", &EjectChildrenOnDeath::target);
  }

  /// Takes its own unit when none is set.
  void Created() override;
  /// Listens to the unit's death.
  void FirstFrame() override;

 private:
  void Death();
};

}  // namespace tc
