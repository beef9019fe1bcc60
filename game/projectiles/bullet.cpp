/*
 * Carries a projectile from launch to removal. Launch applies the impulses and starts the timers,
 * and Frame turns, pulses and extends it. Solid and trigger contacts both end in TriggerHit, which
 * applies the damage packet, shows an effect and either spends penetration or removes the bullet.
 * The launch force must be set before Launch.
 */
#include "game/projectiles/bullet.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "game/modifiers/object_remover.h"
#include "game/modifiers/unit_lookup.h"
#include "game/units/global_values.h"

namespace tc {

TC_REGISTER_COMPONENT(Bullet);

void Bullet::Created() {
  if (!body) body = GetComponent<Rigidbody2D>();
}

void Bullet::FirstFrame() { damage.source = &object(); }

void Bullet::LaunchImpulses() {
  if (Rigidbody2D* b = body.Get()) {
    b->AddForce(launchForce, ForceMode2D::Impulse);
    b->AddTorque(launchTorque, ForceMode2D::Impulse);
  }
  // The pulse bounds are fixed here from the x scale: 1 gives 0.8 to 1.2. Later scale changes do
  // not move them.
  const float x = object().localScale().x;
  minSize = x - 0.2f;
  maxSize = x + 0.2f;
}

void Bullet::Launch() {
  LaunchImpulses();
  if (destroyAfterLaunch) Schedule("RemoveObject", destroyAfterLaunchTime);
  if (autoRefreshDamage) ScheduleRepeating("RefreshDamage", autoRefreshTime, autoRefreshTime);
}

void Bullet::Frame() {
  if (autoRotate)
    if (Rigidbody2D* b = body.Get()) {
      const Vec2 v = b->velocity();
      // Below about 0.0001 units per second the direction means nothing, so the last rotation
      // stays. A velocity of (0, 3) gives 90 degrees.
      if (v.SqrLength() > 1e-8f) object().SetRotation(std::atan2(v.y, v.x) * kRadToDeg);
    }
  if (pulsing) {
    Vec3 s = object().localScale();
    // Only y pulses. The direction flips after a bound is passed, so the scale can overshoot by up
    // to one frame's step.
    s.y += (shrink ? -kPulseRate : kPulseRate) * Time::frameTime;
    if (!shrink && s.y > maxSize) shrink = true;
    else if (shrink && s.y < minSize) shrink = false;
    s.z = 1;
    object().SetLocalScale(s);
  }
  UpdateExtension();
}

void Bullet::CollisionEnter(Collision2D& collision) { SolidContact(collision.collider); }

void Bullet::TriggerEnter(Collider2D& other) { TriggerContact(&other); }

void Bullet::SolidContact(Collider2D* other) {
  if (!IsEnabled() || !other) return;
  // Contact with anything that has no unit on its body is ignored and does not remove the bullet.
  if (UnitBase* unit = BodyUnit(*other)) TriggerHit(*unit);
}

void Bullet::TriggerContact(Collider2D* other) {
  if (!IsEnabled() || !other) return;
  if (UnitBase* unit = BodyUnit(*other)) TriggerHit(*unit);
}

void Bullet::SpawnEffect(float result, Vec3 where) {
  const AssetRef<ObjectTemplate>& effect = result > 0 ? hitEffect : weakHitEffect;
  if (effect) Instantiate(effect, where, object().rotation());
}

void Bullet::TriggerHit(UnitBase& target) {
  if (useless || target.affinity == affinity) return;
  const float x = damage.Apply(target);
  // Already hit by this packet, dead or protected: no effect, and no penetration spent.
  if (x < 0) return;
  SpawnEffect(x, spawnHitEffectOnSelf ? object().position() : target.object().position());
  // Clearing the flag starts this timer only once; running out of penetration can still remove the
  // bullet sooner.
  if (destroyAfterFirstHit && firstHit) {
    firstHit = false;
    Schedule("RemoveObject", destroyAfterFirstHitDelay);
  }
  // Penetration counts the hits survived: with 2, the first two hits lower it to 1 and 0, and the
  // third removes the bullet.
  if (penetration <= 0)
    RemoveObject();
  else
    --penetration;
}

void Bullet::TriggerHit(UnitBase& target, Vec2 location) {
  (void)location;
  TriggerHit(target);
}

void Bullet::RemoveObject() {
  // A remover, when present, takes charge of the removal; otherwise the object is destroyed
  // directly.
  if (ObjectRemover* remover = GetComponent<ObjectRemover>())
    remover->DestroyObject();
  else
    world().Destroy(&object());
}

void Bullet::SetColorEffect(Color color) {
  if (SpriteRenderer* s = colorEffectSprite.Get()) s->color = color;
  if (TrailRenderer* t = trail.Get()) {
    Color tail = color;
    // The tail takes the new colour but keeps its own alpha, so the trail's fade is preserved.
    tail.a = t->endColor.a;
    t->SetColors(color, tail);
  }
}

void Bullet::SetColorEffect(Affinity side) {
  // Without a GlobalValues instance the colours stay as they are.
  if (GlobalValues* g = GlobalValues::instance.Get()) SetColorEffect(g->GetAffinityColor(side));
}

}  // namespace tc
