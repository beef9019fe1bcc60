/*
 * Equips each fragment that is a unit with the parts `ThrowableUnit` needs to be held and
 * launched.
 */
#include "game/grab/throwable_fragments.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider2d.h"
#include "game/grab/throwable_unit.h"
#include "game/projectiles/bullet.h"
#include "game/units/unit_base.h"

namespace tc {

TC_REGISTER_COMPONENT(ThrowableFragments);

void ThrowableFragments::OnFragmentsGenerated(const std::vector<SceneObject*>& fragments) {
  for (SceneObject* f : fragments) {
    // Skipping fragments that are already throwable keeps a repeated call from adding a second
    // bullet.
    if (!f->GetComponent<UnitBase>() || f->GetComponent<ThrowableUnit>()) continue;
    auto* bullet = f->AddComponent<Bullet>();
    // It stays off until `ThrowableUnit::Throw` enables it.
    bullet->SetEnabled(false);
    bullet->damage.damage = throwDamage;
    bullet->damage.staggerDamage = throwStagger;
    bullet->damage.hitForce = hitForce;
    bullet->destroyAfterLaunch = true;
    bullet->destroyAfterLaunchTime = thrownLife;
    auto* throwable = f->AddComponent<ThrowableUnit>();
    throwable->thrownLayer = thrownLayer;
    // `Grab` turns these colliders into triggers.
    for (Collider2D* c : f->GetComponents<Collider2D>()) throwable->collidersToTrigger.emplace_back(c);
  }
}

}  // namespace tc
