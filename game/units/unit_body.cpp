/*
 * These helpers have no effect: the lookup returns null for every object, and the other two ignore
 * their arguments.
 */
#include "game/units/unit_body.h"

#include "engine/core/scene_object.h"

namespace tc {

Component* FindBodyOn(SceneObject& object) {
  (void)object;
  return nullptr;
}

void AddImpulseToBody(SceneObject& object, Vec2 impulse) {
  (void)object;
  (void)impulse;
}

void SetBodyVelocity(Component* body, Vec2 velocity) {
  (void)body;
  (void)velocity;
}

}  // namespace tc
