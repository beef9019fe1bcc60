#pragma once
// How modifiers, pickups and projectiles find the units they act on.
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/units/unit_base.h"

namespace tc {

/// The unit of a component: on its own object or the nearest parent that has one.
inline UnitBase* NearestUnit(const Component& c) { return c.GetComponentInParent<UnitBase>(); }

/// The unit that touched: the `UnitBase` on the object of the rigid body the collider belongs
/// to. Null for a collider without a body or a body without a unit.
inline UnitBase* BodyUnit(const Collider2D& collider) {
  Rigidbody2D* body = collider.attachedRigidbody();
  return body ? body->object().GetComponent<UnitBase>() : nullptr;
}

}  // namespace tc
