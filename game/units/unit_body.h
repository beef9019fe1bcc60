#pragma once
// Small helpers for the 2D rigid body of a unit.
#include "engine/core/math.h"

namespace tc {

class Component;
class SceneObject;

/// The 2D rigid body on `object` itself, or null.
Component* FindBodyOn(SceneObject& object);
/// Gives the 2D rigid body on `object` itself (not its parents) an impulse; no body, no push.
void AddImpulseToBody(SceneObject& object, Vec2 impulse);
/// Sets the velocity of `body` (a 2D rigid body, or null for nothing).
void SetBodyVelocity(Component* body, Vec2 velocity);

}  // namespace tc
