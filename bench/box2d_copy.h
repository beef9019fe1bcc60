#pragma once
// Definitions that make a plain Box2D body or fixture like one of our physics layer's, so a bench
// can step bare Box2D on the very bodies a scene built.
#include <box2d/box2d.h>

#include "engine/physics/box2d_shortcuts.h"

namespace tc {

/// A body definition with `from`'s type, pose, velocities, damping and flags.
inline b2BodyDef BodyDefOf(const b2Body& from) {
  b2BodyDef def;
  def.type = from.GetType();
  def.position = from.GetPosition();
  def.angle = from.GetAngle();
  def.linearVelocity = from.GetLinearVelocity();
  def.angularVelocity = from.GetAngularVelocity();
  def.linearDamping = from.GetLinearDamping();
  def.angularDamping = from.GetAngularDamping();
  def.gravityScale = from.GetGravityScale();
  def.fixedRotation = from.IsFixedRotation();
  def.bullet = from.IsBullet();
  def.allowSleep = from.IsSleepingAllowed();
  def.awake = from.IsAwake();
  def.enabled = from.IsEnabled();
  return def;
}

/// A fixture definition with `from`'s shape, surface, sensor flag, filter and density (the
/// shape is `from`'s own, so the definition lives no longer than the fixture).
inline b2FixtureDef FixtureDefOf(const b2Fixture& from) {
  b2FixtureDef def;
  def.shape = from.GetShape();
  def.friction = from.GetFriction();
  def.restitution = from.GetRestitution();
  def.restitutionThreshold = from.GetRestitutionThreshold();
  def.isSensor = from.IsSensor();
  def.filter = from.GetFilterData();
  def.density = from.GetDensity();
  return def;
}

/// Steps `world` as the library alone does. The game's quick answers in front of Box2D's searches
/// (box2d_shortcuts.h) stand in for the library's own functions in the whole process, a bare
/// world's calls included, so a bench's bare side turns them off for its steps.
inline void StepBare(b2World& world, float dt, int velocityIterations, int positionIterations) {
  const bool was = Box2DShortcutsEnabled();
  SetBox2DShortcutsEnabled(false);
  world.Step(dt, velocityIterations, positionIterations);
  SetBox2DShortcutsEnabled(was);
}

}  // namespace tc
