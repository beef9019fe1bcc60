#pragma once
// Refills a unit's hit points over time.
#include "engine/core/component.h"
#include "game/units/number_type.h"

namespace tc {

class UnitBase;

/// Every frame, heals `regenRate` per second (or percent of `maxHp` per second), reporting
/// each gain through the unit's `OnHealValue`, also at full health.
class HealthRegen : public Component {
  TC_COMPONENT(HealthRegen, Component)
  Ref<UnitBase> target;  // defaults to the unit on the same object
  float regenRate = 0;   // hit points, or percent of the maximum, per second
  NumberType regenType = NumberType::Numeric;

  template <class D>
  static void Describe(D& d) {
    d.Field("target", &HealthRegen::target);
    d.Field("regenRate", &HealthRegen::regenRate);
    d.Field("regenType", &HealthRegen::regenType);
  }

  /// Finds the unit, or warns once that there is none.
  void FirstFrame() override;
  void Frame() override;
};

}  // namespace tc
