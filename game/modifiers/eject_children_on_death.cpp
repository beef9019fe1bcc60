/*
 * Empties this object of its children when the unit dies, then destroys it.
 */
#include "game/modifiers/eject_children_on_death.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace tc {

TC_REGISTER_COMPONENT(EjectChildrenOnDeath);

void EjectChildrenOnDeath::Created() {
  if (!target) target = GetComponent<UnitBase>();
}

void EjectChildrenOnDeath::FirstFrame() {
  if (target) target->OnDeath.Add(this, [this] { Death(); });
}

void EjectChildrenOnDeath::Death() {
  SceneObject& self = object();
  // Reparenting takes the child out of this list, so the loop takes the front one until none is
  // left.
  while (!self.children().empty()) {
    SceneObject* child = self.children().front();
    child->SetActive(true);
    child->SetParent(self.parent(), true);
  }
  // Comes last, because destroying an object also destroys the children still under it.
  world().Destroy(&self);
}

}  // namespace tc
