/*
 * Removes objects on a timer or on request. The base class schedules `DestroyObject` by name; the
 * method is virtual, so the same timer reaches a variant's override, which spawns an effect first
 * or kills the owner instead.
 */
#include "game/modifiers/object_remover.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/modifiers/unit_lookup.h"

namespace tc {

TC_REGISTER_COMPONENT(ObjectRemover);
TC_REGISTER_COMPONENT(ObjectRemoverSpawnEffect);
TC_REGISTER_COMPONENT(ObjectRemoverDead);

void ObjectRemover::FirstFrame() {
  if (autoDestroy > 0) Schedule("DestroyObject", autoDestroy);
}

void ObjectRemover::DestroyObject() { world().Destroy(&object()); }

void ObjectRemoverSpawnEffect::DestroyObject() {
  if (removalEffect) Instantiate(removalEffect, object().position());
  ObjectRemover::DestroyObject();
}

void ObjectRemoverDead::FirstFrame() {
  if (!owner) owner = NearestUnit(*this);
  ObjectRemover::FirstFrame();
}

void ObjectRemoverDead::DestroyObject() {
  if (UnitBase* u = owner.Get()) u->Die();
}

}  // namespace tc
