/*
 * Subscribes to a unit's death at creation, then walks the colliders of this object and its
 * children when it fires.
 */
#include "game/modifiers/disable_colliders_on_death.h"

#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider2d.h"

namespace tc {

TC_REGISTER_COMPONENT(DisableCollidersOnDeath);

void DisableCollidersOnDeath::Created() {
  if (!target) target = GetComponent<UnitBase>();
  if (target) target->OnDeath.Add(this, [this] { Death(); });
}

void DisableCollidersOnDeath::Death() {
  const int groundLayer = ProjectSettings::Current().LayerIndex("GroundCollider");
  for (Collider2D* c : GetComponentsInChildren<Collider2D>()) {
    // Colliders already disabled keep their trigger setting.
    if (!c->IsEnabled()) continue;
    // If the project has no such layer, the index is negative and no collider is spared.
    if (dontDisableGroundCollider && groundLayer >= 0 && c->object().layer == groundLayer) continue;
    if (setToTrigger)
      c->SetTrigger(true);
    else
      c->SetEnabled(false);
  }
}

}  // namespace tc
