#pragma once
// Sizes an explosion's look to its blast radius.
#include "engine/core/component.h"
#include "engine/render/particle_system.h"

namespace tc {

/// On an explosion effect: `Adjust(radius)` gives the expanding ring a `maxSize` of the radius
/// and the sparks a start lifetime of radius x 0.25 s. The ring is any component that
/// describes a `maxSize` field (the shockwave effect).
class ExplosionAdjust : public Component {
  TC_COMPONENT(ExplosionAdjust, Component)
  Ref<Component> shockwave;
  Ref<ParticleSystem> sparks;

  /// Seconds of spark lifetime per world unit of radius.
  static constexpr float kSparkSecondsPerUnit = 0.25f;

  template <class D>
  static void Describe(D& d) {
    d.Field("shockwave", &ExplosionAdjust::shockwave);
    d.Field("sparks", &ExplosionAdjust::sparks);
    d.Method("Adjust", &ExplosionAdjust::Adjust);
  }

  /// Sizes the ring and the sparks for a blast of `radius` world units.
  void Adjust(float radius);
};

}  // namespace tc
