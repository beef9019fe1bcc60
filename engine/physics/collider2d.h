#pragma once
// The base of 2D colliders: one or more Box2D fixtures on the nearest body above, or on a
// static body of its own.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Body;
class b2Fixture;

namespace tc {

class PhysicsWorld2D;
class Rigidbody2D;
struct ShapeList;

/// A collider shape on a scene object. It belongs to the nearest Rigidbody2D on its object or
/// its parents; without one it is static. Its layer is its object's layer. Changes of
/// `isTrigger`, enabling, the layer, the shape fields or the object's pose or scale relative to
/// its body rebuild its fixtures before the next step; contacts carry on without new events
/// unless the collider turned from trigger to solid or back.
class Collider2D : public Component {
  TC_COMPONENT(Collider2D, Component)
 public:
  /// Centre of the shape in the object's local space (scaled and mirrored with it).
  Vec2 offset;
  /// Triggers report overlaps and do not push.
  bool isTrigger = false;
  float friction = 0.4f;
  /// Restitution, 0 (no bounce) to 1.
  float bounciness = 0;

  template <class D>
  static void Describe(D& d) {
    d.Field("offset", &Collider2D::offset);
    d.Field("isTrigger", &Collider2D::isTrigger);
    d.Field("friction", &Collider2D::friction);
    d.Field("bounciness", &Collider2D::bounciness);
  }

  ~Collider2D() override;
  /// Joins the physics world; the fixtures are built before the next step or query.
  void Created() override;
  /// Builds or removes the fixtures before the next step.
  void Enabled() override;
  void Disabled() override;
  /// Removes the fixtures; no contact event names this collider afterwards.
  void Destroyed() override;

  /// The body this collider moves with, or null when it is static.
  Rigidbody2D* attachedRigidbody() const;
  /// The object's layer (an index into the project's layers).
  int layer() const;
  /// Turns trigger or solid; takes effect before the next step.
  void SetTrigger(bool trigger) { isTrigger = trigger; }
  /// Creation order within its physics world (0 before Created); contacts are ordered by it.
  uint32_t id() const { return id_; }
  /// True while Box2D holds fixtures for it.
  bool HasFixtures() const { return !fixtures_.empty(); }
  /// The world box around its shapes where Box2D holds them now (skin included); false while
  /// it has no fixtures (disabled, or not built yet).
  bool WorldBounds(Vec2& lower, Vec2& upper) const;

 protected:
  /// Adds the shapes, given the transform from the object's local space to the body's frame.
  virtual void BuildShapes(const Affine2& toBody, ShapeList& out) const = 0;
  /// True when the shape's own fields differ from those of the last build.
  virtual bool ShapeChanged() const = 0;
  /// Keeps the shape's fields as built.
  virtual void RememberShape() = 0;

 private:
  friend class PhysicsWorld2D;
  friend class Rigidbody2D;

  PhysicsWorld2D* physics_ = nullptr;
  uint32_t id_ = 0;
  Rigidbody2D* rigidbody_ = nullptr;  // attached body, or null for a static collider
  b2Body* ownBody_ = nullptr;         // the static body of a collider without a Rigidbody2D
  std::vector<b2Fixture*> fixtures_;
  bool dirty_ = false;

  // As built, to notice changes.
  bool builtLive_ = false;
  bool builtTrigger_ = false;
  int builtLayer_ = 0;
  float builtFriction_ = 0.4f;
  float builtBounciness_ = 0;
  Vec2 builtOffset_;
  Affine2 builtToBody_;
  uint64_t seenVersion_ = 0;
};

}  // namespace tc
