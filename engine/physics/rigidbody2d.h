#pragma once
// A 2D rigid body: the colliders on its object and its descendants move as one Box2D body.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/serialize.h"

class b2Body;

namespace tc {

class Collider2D;
class PhysicsWorld2D;

/// Dynamic bodies move by forces and gravity; kinematic ones follow their transform (or their
/// own velocity) and push dynamic bodies; static ones stay where their transform puts them.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };
TC_ENUM(RigidbodyType2D, Dynamic, Kinematic, Static)

/// Force: acts over the next physics step (calls add up until then). Impulse: changes the
/// velocity at once.
enum class ForceMode2D { Force, Impulse };
TC_ENUM(ForceMode2D, Force, Impulse)

/// A body simulated by the world's PhysicsWorld2D. Its transform is pulled from Box2D after
/// every step while dynamic, and pushed to Box2D when something else moves it.
class Rigidbody2D final : public Component {
  TC_COMPONENT(Rigidbody2D, Component)
 public:
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  /// Kilograms; kept whatever the colliders' shapes are.
  float mass = 1;
  float gravityScale = 1;
  /// No rotation from contacts or torques ("no constraints" when false).
  bool freezeRotation = false;
  /// Linear and angular damping, per second.
  float drag = 0;
  float angularDrag = 0.05f;

  template <class D>
  static void Describe(D& d) {
    d.Field("bodyType", &Rigidbody2D::bodyType);
    d.Field("mass", &Rigidbody2D::mass);
    d.Field("gravityScale", &Rigidbody2D::gravityScale);
    d.Field("freezeRotation", &Rigidbody2D::freezeRotation);
    d.Field("drag", &Rigidbody2D::drag);
    d.Field("angularDrag", &Rigidbody2D::angularDrag);
    d.Method("WakeUp", &Rigidbody2D::WakeUp);
  }

  ~Rigidbody2D() override;
  /// Joins the physics world; the Box2D body is made before the next step or query.
  void Created() override;
  /// Enables or disables the Box2D body before the next step.
  void Enabled() override;
  void Disabled() override;
  /// Removes the Box2D body; its colliders move to the next body up, or become static.
  void Destroyed() override;

  /// World units per second.
  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  /// Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  /// A continuous force in newtons (summed until the next step consumes it) or an impulse in
  /// newton-seconds (at once). Either wakes the body.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  /// Torque in newton-metres, or an angular impulse.
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  /// Changes the type now, keeping position; to kinematic also stops the body.
  void SetBodyType(RigidbodyType2D type);
  bool IsSleeping() const;
  void WakeUp();
  void Sleep();
  /// The body's pose in Box2D (the object's transform before the body exists).
  Vec2 position() const;
  float rotation() const;  // degrees
  /// True once the Box2D body exists.
  bool HasBody() const { return body_ != nullptr; }

 private:
  friend class PhysicsWorld2D;
  friend class Collider2D;

  PhysicsWorld2D* physics_ = nullptr;
  b2Body* body_ = nullptr;
  uint32_t id_ = 0;
  std::vector<Collider2D*> colliders_;  // attached, in no particular order

  // What Box2D was last given, to notice field changes.
  RigidbodyType2D appliedType_ = RigidbodyType2D::Dynamic;
  float appliedMass_ = 1;
  float appliedGravityScale_ = 1;
  bool appliedFreeze_ = false;
  float appliedDrag_ = 0;
  float appliedAngularDrag_ = 0.05f;

  // Before the body exists, and between steps for forces.
  Vec2 pendingVelocity_;
  float pendingAngularVelocity_ = 0;  // degrees per second
  Vec2 pendingForce_;
  float pendingTorque_ = 0;
  Vec2 pendingImpulse_;
  float pendingAngularImpulse_ = 0;
  bool queuedForces_ = false;
  bool dirty_ = false;
  bool massDirty_ = false;

  // The object's transform version that the body's pose matches.
  uint64_t seenVersion_ = 0;
  // A kinematic body moved by its transform this step: its own velocity to restore afterwards.
  bool driven_ = false;
  float userVx_ = 0, userVy_ = 0, userW_ = 0;
  uint64_t checkedStep_ = 0;  // last step its trigger overlaps with static bodies were tested
};

}  // namespace tc
