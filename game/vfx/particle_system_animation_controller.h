#pragma once
// Lets an animation clip switch a particle system through a plain boolean that it keys.
#include "engine/core/component.h"
#include "engine/render/particle_system.h"

namespace tc {

/// Every frame: plays a stopped system while `isActive` is set, stops a playing one while it is
/// clear. A paused system is neither, so it stays paused either way.
class ParticleSytemAnimationController : public Component {
  TC_COMPONENT(ParticleSytemAnimationController, Component)
  Ref<ParticleSystem> particles;  // the one on its own object when empty
  bool isActive = false;

  template <class D>
  static void Describe(D& d) {
    d.Field("particles", &ParticleSytemAnimationController::particles);
    d.Field("isActive", &ParticleSytemAnimationController::isActive);
  }

  /// Finds the system, or warns that there is none.
  void FirstFrame() override;
  void Frame() override;
};

}  // namespace tc
