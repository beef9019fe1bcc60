#pragma once
// A unit that a tap breaks.
#include "engine/core/component.h"
#include "game/units/unit_base.h"

namespace tc {

/// A press on the unit's colliders hits it for its `maxHp` through `TakeDamage`, so armour and
/// protection apply as to any hit: an unhurt armoured unit survives the first tap.
class BreakOnClick : public Component {
  TC_COMPONENT(BreakOnClick, Component)

  template <class D>
  static void Describe(D&) {}

  /// Asks the world for presses on colliders.
  void Created() override;
  void PointerDown() override;
};

}  // namespace tc
