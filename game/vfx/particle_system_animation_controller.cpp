/*
 * Compares a boolean with the particle system's own state each frame and calls Play or Stop only
 * where the two disagree.
 */
#include "game/vfx/particle_system_animation_controller.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace tc {

TC_REGISTER_COMPONENT(ParticleSytemAnimationController);

void ParticleSytemAnimationController::FirstFrame() {
  if (!particles) particles = GetComponent<ParticleSystem>();
  if (!particles)
    Log::Warning("Particle System Animation Controller " + object().name + " has no particle system attached");
}

void ParticleSytemAnimationController::Frame() {
  ParticleSystem* p = particles.Get();
  if (!p) return;
  // Asking IsStopped first keeps Play from being called again on every frame the flag stays set.
  if (isActive && p->IsStopped()) {
    p->Play();
  } else if (!isActive && p->IsPlaying()) {
    p->Stop();
  }
}

}  // namespace tc
