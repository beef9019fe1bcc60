/*
 * Zeroes the chosen parts of a body's velocity, once in Execute and then from PhysicsStep until
 * stopTime runs out.
 */
#include "game/skills/action_stop.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace tc {

TC_REGISTER_COMPONENT(ActionStop);

void ActionStop::FirstFrame() {
  if (!body) body = GetComponentInParent<Rigidbody2D>();
}

void ActionStop::Brake() {
  if (Rigidbody2D* rb = body.Get()) {
    Vec2 v = rb->velocity();
    if (stopX) v.x = 0;
    if (stopY) v.y = 0;
    rb->SetVelocity(v);
  }
}

void ActionStop::Execute() {
  Brake();
  if (stopDur > 0) {
    // Executing again restarts the time in full and does not add to what is left.
    stopTime = stopDur;
    continueStopping = true;
  }
  Complete();
}

void ActionStop::PhysicsStep() {
  if (!continueStopping) return;
  Brake();
  stopTime -= Time::kFixedDeltaTime;
  if (stopTime <= 0) continueStopping = false;
}

}  // namespace tc
