#include "game/units/continuous_movement.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace tc {

TC_REGISTER_COMPONENT(ContinuousMovement);

void ContinuousMovement::FirstFrame() {
  if (!motor) motor = GetComponentInParent<Movement>();
}

void ContinuousMovement::Frame() {
  // Paused or slowed (a game-over or a slow-motion moment): no command.
  if (Time::timeScale != 1) return;
  if (Movement* m = motor.Get()) m->Forward();
}

}  // namespace tc
