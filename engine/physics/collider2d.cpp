/*
 * Ties a collider's life to the physics world: creation registers it, enabling and disabling only
 * queue a rebuild, and destruction unregisters it. PhysicsWorld2D makes and frees the fixtures;
 * the bounds here are read from those it last built.
 */
#include "engine/physics/collider2d.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world2d.h"
#include "engine/physics/rigidbody2d.h"

namespace tc {

// Unregister and a dying physics world both null physics_, so this does nothing after Destroyed or
// once that world is gone.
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

bool Collider2D::WorldBounds(Vec2& lower, Vec2& upper) const {
  bool any = false;
  for (const b2Fixture* f : fixtures_) {
    const b2Shape* shape = f->GetShape();
    for (int32 i = 0; i < shape->GetChildCount(); ++i) {
      b2AABB box;
      shape->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
      // The first box seeds both corners, so the caller's old values never widen the result;
      // without fixtures they stay untouched.
      if (!any) {
        lower = {box.lowerBound.x, box.lowerBound.y};
        upper = {box.upperBound.x, box.upperBound.y};
        any = true;
        continue;
      }
      lower = {std::min(lower.x, box.lowerBound.x), std::min(lower.y, box.lowerBound.y)};
      upper = {std::max(upper.x, box.upperBound.x), std::max(upper.y, box.upperBound.y)};
    }
  }
  return any;
}

}  // namespace tc
