#pragma once
// Definitions that make a plain Box2D body or fixture like one of our physics layer's, so a bench
// can step bare Box2D on the very bodies a scene built.
#include <box2d/box2d.h>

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

}  // namespace tc
