#pragma once
// Refills an energy pool over time.
#include "engine/core/component.h"
#include "game/units/number_type.h"

namespace tc {

class UnitEnergy;

/// Every frame, adds `regenRate` per second (or percent of the maximum per second) to a pool.
class ResourceRegeneration : public Component {
  TC_COMPONENT(ResourceRegeneration, Component)
  Ref<UnitEnergy> target;  // defaults to the pool on the same object
  float regenRate = 0;     // units, or percent of the maximum, per second
  NumberType regenType = NumberType::Numeric;

  template <class D>
  static void Describe(D& d) {
    d.Field("target", &ResourceRegeneration::target);
    d.Field("regenRate", &ResourceRegeneration::regenRate);
    d.Field("regenType", &ResourceRegeneration::regenType);
  }

  /// Finds the pool, or warns once that there is none.
  void FirstFrame() override;
  void Frame() override;
};

}  // namespace tc
