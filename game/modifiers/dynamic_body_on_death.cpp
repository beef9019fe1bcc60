/*
 * Picks its unit at creation, listens from the first frame and hands the unit's body over to
 * physics at death.
 */
#include "game/modifiers/dynamic_body_on_death.h"

#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody2d.h"

namespace tc {

TC_REGISTER_COMPONENT(DynamicBodyOnDeath);

void DynamicBodyOnDeath::Created() {
  if (!target) target = GetComponent<UnitBase>();
}

void DynamicBodyOnDeath::FirstFrame() {
  if (target) target->OnDeath.Add(this, [this] { Death(); });
}

void DynamicBodyOnDeath::Death() {
  UnitBase* unit = target.Get();
  if (!unit) return;
  if (detachFromParent) unit->object().SetParent(nullptr, true);
  // Looked up after detaching, so a unit without a body still leaves its parent.
  Rigidbody2D* body = unit->GetComponent<Rigidbody2D>();
  if (!body) return;
  // Must come before the pushes, since a body that is not dynamic ignores forces.
  body->SetBodyType(RigidbodyType2D::Dynamic);
  body->AddForce(addForce, ForceMode2D::Impulse);
  body->AddTorque(addTorque, ForceMode2D::Impulse);
}

}  // namespace tc
