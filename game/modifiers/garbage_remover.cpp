#include "game/modifiers/garbage_remover.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/modifiers/object_remover.h"
#include "game/units/unit_base.h"

namespace tc {

TC_REGISTER_COMPONENT(GarbageRemover);

void GarbageRemover::TriggerEnter(Collider2D& other) {
  Rigidbody2D* body = other.attachedRigidbody();
  if (!body) return;
  SceneObject& target = body->object();
  // A body with several colliders enters several times in one step; it goes once.
  if (target.IsMarkedForDestroy()) return;
  if (UnitBase* unit = target.GetComponent<UnitBase>())
    unit->Remove();
  else if (ObjectRemover* remover = target.GetComponent<ObjectRemover>())
    remover->DestroyObject();
  else
    world().Destroy(&target);
}

}  // namespace tc
