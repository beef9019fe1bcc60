/*
 * Settles the locked values on the first frame, then puts the chosen axes back on each physics
 * step.
 */
#include "game/modifiers/transform_lock.h"

#include "engine/core/random.h"
#include "engine/core/scene_object.h"

namespace tc {

TC_REGISTER_COMPONENT(TransformLock);

void TransformLock::FirstFrame() {
  // Fallback for `random` without `initial`: nothing is drawn then, and PhysicsStep holds the
  // start position.
  randomPos = object().position();
  if (!initial) return;
  Vec3 p = object().position();
  // The draw is stored as it is applied, so PhysicsStep holds this same value.
  if (lockX) p.x = random ? (randomPos.x = Random::Range(minPos.x, maxPos.x)) : lockPos.x;
  if (lockY) p.y = random ? (randomPos.y = Random::Range(minPos.y, maxPos.y)) : lockPos.y;
  if (lockZ) p.z = random ? (randomPos.z = Random::Range(minPos.z, maxPos.z)) : lockPos.z;
  object().SetPosition(p);
}

void TransformLock::PhysicsStep() {
  if (!continuous) return;
  const Vec3& values = random ? randomPos : lockPos;
  Vec3 p = object().position();
  if (lockX) p.x = values.x;
  if (lockY) p.y = values.y;
  if (lockZ) p.z = values.z;
  if (!(p == object().position())) object().SetPosition(p);
}

}  // namespace tc
