/*
 * Turns one Execute into one launched projectile, at once or through a delayed call that ends in
 * the same Launch. Launch sets the side and the aim before the bullet starts, since the bullet
 * reads its force while launching, and adds spread and bonuses afterwards. Completion is raised
 * whether or not a projectile came out.
 */
#include "game/projectiles/action_launch_projectile.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/modifiers/object_remover.h"
#include "game/modifiers/unit_lookup.h"
#include "game/projectiles/bullet.h"
#include "game/projectiles/bullet_area.h"

namespace tc {

TC_REGISTER_COMPONENT(ActionLaunchProjectile);

void ActionLaunchProjectile::Created() {
  if (!projectileContainer) projectileContainer = world().FindRoot("Projectiles");
}

void ActionLaunchProjectile::FirstFrame() {
  if (UnitBase* owner = NearestUnit(*this)) projectileAffinity = owner->affinity;
  if (!launchPoint) launchPoint = &object();
}

void ActionLaunchProjectile::Execute() {
  if (shotDelay > 0)
    Schedule("DelayedExecute", shotDelay);
  else
    Launch();
}

void ActionLaunchProjectile::Complete() { OnComplete.Raise(); }

SceneObject* ActionLaunchProjectile::Launch() {
  // Covers a launch that comes before FirstFrame has filled in the launch point.
  SceneObject* from = launchPoint ? launchPoint.Get() : &object();
  SceneObject* shot = Instantiate(projectile, from->position(), initRotation, projectileContainer.Get());
  Bullet* bullet = shot ? shot->GetComponent<Bullet>() : nullptr;
  if (shot && !bullet) {
    Log::ErrorOnce("launch-nobullet:" + projectile.name(),
                   "ActionLaunchProjectile on " + object().Path() + ": the projectile '" + projectile.name() +
                       "' has no Bullet; it is removed");
    world().Destroy(shot);
  }
  // Completes even without a shot, so listeners of OnComplete are not left waiting.
  if (!bullet) {
    Complete();
    return nullptr;
  }
  bullet->affinity = projectileAffinity;
  if (directionalFire) {
    Vec2 dir;
    if (SceneObject* ref = directionReference.Get()) {
      // A launch point at (3, 4) and a reference at (0, 0) give length 5 and direction (0.6, 0.8);
      // a force of 10 makes that (6, 8). The length check keeps the division away from zero.
      const Vec2 d = from->position().xy() - ref->position().xy();
      const float length = d.Length();
      if (length >= kSameSpot) dir = d / length;
    }
    bullet->launchForce = dir * directionalForce;
  }
  bullet->Launch();
  if (randomSpread) {
    // (-f.y, f.x) is the force turned a quarter left, so the push is purely sideways: force (6, 8)
    // with s = 0.1 adds (-0.8, 0.6).
    const float s = Random::Range(-spreadStrength, spreadStrength);
    const Vec2 f = bullet->launchForce;
    if (Rigidbody2D* b = bullet->body.Get()) b->AddForce({s * -f.y, s * f.x}, ForceMode2D::Impulse);
  }
  bullet->damage.OnDealDamage.Add(this, [this](float amount) { DamageDealt(amount); });
  bullet->damage.damage += bonusDamage;
  bullet->penetration += bonusPenetration;
  // After the launch, so the pulsing bounds leave the extra size out.
  Vec3 scale = shot->localScale();
  shot->SetLocalScale({scale.x + extraSize, scale.y + extraSize, scale.z + extraSize});
  // Replaces whatever lifetime the projectile's own remover carried.
  if (ObjectRemover* remover = shot->GetComponent<ObjectRemover>()) remover->autoDestroy = projectileDecayTime;
  if (auto* area = dynamic_cast<BulletArea*>(bullet)) area->explosionRadius += bonusRadius;
  if (ParticleSystem* p = launchEffect.Get()) p->Play();
  if (launchSound)
    if (AudioSource* s = soundPlayer.Get()) s->PlayOneShot(launchSound);
  Complete();
  return shot;
}

}  // namespace tc
