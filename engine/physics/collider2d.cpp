#include "engine/physics/collider2d.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world2d.h"
#include "engine/physics/rigidbody2d.h"

namespace tc {

Collider2D::~Collider2D() {
  if (physics_) physics_->Unregister(this);
}

void Collider2D::Created() { world().System<PhysicsWorld2D>().Register(this); }

void Collider2D::Enabled() {
  if (physics_) physics_->MarkDirty(this);
}

void Collider2D::Disabled() {
  if (physics_) physics_->MarkDirty(this);
}

void Collider2D::Destroyed() {
  if (physics_) physics_->Unregister(this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // Until the next build the hierarchy is the truth.
  if (physics_ && !dirty_) return rigidbody_;
  return object().GetComponentInParent<Rigidbody2D>();
}

int Collider2D::layer() const { return object().layer; }

}  // namespace tc
