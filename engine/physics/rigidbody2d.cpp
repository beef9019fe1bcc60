/*
 * Carries a component's motion requests to its Box2D body, or keeps them in pending fields while
 * no body exists. The velocity getters read from the same place, so a velocity set early reads
 * back. Continuous forces go through the pending sums even with a body, and the physics world is
 * told of them through QueueForces. Angles are degrees here and radians in Box2D, so they are
 * converted on the way in and out.
 */
#include "engine/physics/rigidbody2d.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world2d.h"

namespace tc {
namespace {

// Returns true when the caller must drop the value. Infinity is refused along with NaN; a NaN let
// into a pending sum would survive all later additions.
bool Refuse(const Rigidbody2D& rb, const char* what, bool ok) {
  if (ok) return false;
  Log::WarningOnce(rb.object().Path() + ":" + what,
                   fmt::format("{}: Rigidbody2D.{} was given a value that is not a number; ignored", rb.object().Path(), what));
  return true;
}
}  // namespace

Rigidbody2D::~Rigidbody2D() {
  if (physics_) physics_->Unregister(this);
}

void Rigidbody2D::Created() { world().System<PhysicsWorld2D>().Register(this); }

void Rigidbody2D::Enabled() {
  if (physics_) physics_->MarkDirty(this);
}

void Rigidbody2D::Disabled() {
  if (physics_) physics_->MarkDirty(this);
}

void Rigidbody2D::Destroyed() {
  if (physics_) physics_->Unregister(this);
}

Vec2 Rigidbody2D::velocity() const {
  if (!body_) return pendingVelocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  if (Refuse(*this, "velocity", IsFinite(v))) return;
  if (body_) body_->SetLinearVelocity({v.x, v.y});
  else pendingVelocity_ = v;
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRadToDeg : pendingAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (Refuse(*this, "angularVelocity", std::isfinite(degreesPerSecond))) return;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
  else pendingAngularVelocity_ = degreesPerSecond;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (Refuse(*this, "AddForce", IsFinite(force))) return;
  if (mode == ForceMode2D::Impulse && body_) {
    body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    return;
  }
  // An impulse gets here only without a body, while a Force is summed either way: from zero, (1,
  // 0) then (2, 0) leaves (3, 0) in pendingForce_.
  if (mode == ForceMode2D::Impulse) pendingImpulse_ += force;
  else pendingForce_ += force;
  if (physics_) physics_->QueueForces(this);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (Refuse(*this, "AddTorque", std::isfinite(torque))) return;
  if (mode == ForceMode2D::Impulse && body_) {
    body_->ApplyAngularImpulse(torque, true);
    return;
  }
  if (mode == ForceMode2D::Impulse) pendingAngularImpulse_ += torque;
  else pendingTorque_ += torque;
  if (physics_) physics_->QueueForces(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  // The field is written first because ApplyType is handed only the component.
  bodyType = type;
  if (physics_) physics_->ApplyType(this);
}

bool Rigidbody2D::IsSleeping() const { return body_ && !body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
  // Box2D zeroes a body's velocities and accumulated forces when it is put to sleep, so waking it
  // does not resume the motion.
  if (body_) body_->SetAwake(false);
}

Vec2 Rigidbody2D::position() const {
  if (!body_) return object().position().xy();
  b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * kRadToDeg : object().rotation(); }

TC_REGISTER_COMPONENT(Rigidbody2D);

}  // namespace tc
