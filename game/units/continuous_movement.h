#pragma once
// Keeps a unit walking forward without a brain.
#include "engine/core/component.h"
#include "game/units/movement.h"

namespace tc {

/// Every frame at normal speed (time scale exactly 1), gives its motor a `Forward` command.
class ContinuousMovement : public Component {
  TC_COMPONENT(ContinuousMovement, Component)
  Ref<Movement> motor;  // defaults to the nearest Movement on this object or its parents

  template <class D>
  static void Describe(D& d) {
    d.Field("motor", &ContinuousMovement::motor);
  }

  void FirstFrame() override;
  void Frame() override;
};

}  // namespace tc
