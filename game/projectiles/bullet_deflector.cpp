/*
 * Turns projectiles of another side around when they enter a trigger. Two triggers lead to the
 * same Deflect: BulletDeflector's own, which works while isActive and which ActionDeflect switches
 * on for a set time, and AutoDeflector's, which first draws against a chance. Each keeps its own
 * hitTargets, so a projectile it has turned is not turned again until that list is cleared. A
 * deflected projectile carries userAffinity, so Incoming passes it over for that side from then
 * on.
 */
#include "game/projectiles/bullet_deflector.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/units/global_values.h"

namespace tc {

TC_REGISTER_COMPONENT(BulletDeflector);
TC_REGISTER_COMPONENT(ActionDeflect);
TC_REGISTER_COMPONENT(AutoDeflector);

namespace {

// The address of b is never null, so an entry whose reference has become empty matches nothing.
bool Holds(const std::vector<Ref<Bullet>>& list, const Bullet& b) {
  return std::any_of(list.begin(), list.end(), [&](const Ref<Bullet>& r) { return r.Get() == &b; });
}

/// The enabled projectile of another side than `side` carried by the entering collider's object.
Bullet* Incoming(Collider2D& other, Affinity side) {
  Bullet* b = other.object().GetComponent<Bullet>();
  if (!b || !b->IsEnabled() || b->affinity == side) return nullptr;
  return b;
}

}  // namespace

bool IsDeflectorArea(const Collider2D& collider) {
  const SceneObject& o = collider.object();
  // A BulletDeflector counts whatever its isActive says; an AutoDeflector counts only while
  // enabled.
  if (o.GetComponent<BulletDeflector>()) return true;
  const AutoDeflector* a = o.GetComponent<AutoDeflector>();
  return a && a->IsEnabled();
}

void BulletDeflector::TriggerEnter(Collider2D& other) {
  if (!isActive) return;
  Bullet* b = Incoming(other, userAffinity);
  if (!b || Holds(hitTargets, *b)) return;
  hitTargets.emplace_back(b);
  Deflect(*b);
}

void BulletDeflector::Activate() {
  isActive = true;
  if (Collider2D* c = GetComponent<Collider2D>()) c->SetEnabled(true);
}

void BulletDeflector::Deactivate() {
  isActive = false;
  if (Collider2D* c = GetComponent<Collider2D>()) c->SetEnabled(false);
  hitTargets.clear();
}

void BulletDeflector::Deflect(Bullet& bullet) {
  bullet.damage.damage *= bulletDamageAmplification;
  bullet.affinity = userAffinity;
  if (Rigidbody2D* body = bullet.body.Get()) {
    const Vec2 v = body->velocity();
    // Written before the impulse is added, because v was read before the push and setting it
    // afterwards would drop the push. A velocity of (5, 1) becomes (-10, 1), and deflectForce then
    // acts on that.
    body->SetVelocity({-2 * v.x, v.y});
    body->gravityScale += bulletExtraGravity;
    body->AddForce(deflectForce, ForceMode2D::Impulse);
  }
  if (GlobalValues* g = GlobalValues::instance.Get()) bullet.SetColorEffect(g->GetAffinityColor(userAffinity));
  ++deflected;
}

void ActionDeflect::Execute() {
  if (BulletDeflector* d = deflector.Get()) d->Activate();
  if (SceneObject* fx = visualEffect.Get()) fx->SetActive(true);
  // A renewed deflection lasts its whole duration: the earlier end is dropped.
  CancelScheduled("Complete");
  Schedule("Complete", duration);
  OnExecute.Raise();
}

void ActionDeflect::Complete() {
  if (BulletDeflector* d = deflector.Get()) d->Deactivate();
  if (SceneObject* fx = visualEffect.Get()) fx->SetActive(false);
  OnComplete.Raise();
}

void AutoDeflector::TriggerEnter(Collider2D& other) {
  if (!IsEnabled()) return;
  Bullet* b = Incoming(other, userAffinity);
  if (!b || Holds(hitTargets, *b)) return;
  // A projectile that loses the draw is not remembered: it draws again if it enters again. No
  // chance draws nothing, so a deflector switched on at 0 leaves the run's random sequence alone.
  if (deflectChance <= 0 || Random::Value() >= deflectChance) return;
  // Deflect does not look at isActive, so the passive chance works while the BulletDeflector
  // itself is switched off.
  if (BulletDeflector* d = deflector.Get()) d->Deflect(*b);
  hitTargets.emplace_back(b);
  currentEffectAlpha = 1;
}

void AutoDeflector::Frame() {
  if (currentEffectAlpha > 0) {
    // With an effectDuration of 0.3 s, a frame of 0.03 s takes off 0.1. A duration of zero takes
    // off all that is left, which also avoids dividing by zero.
    currentEffectAlpha -= effectDuration > 0 ? Time::frameTime / effectDuration : currentEffectAlpha;
    if (SpriteRenderer* s = deflectEffect.Get()) s->color.a = std::max(0.0f, currentEffectAlpha);
  }
  currentResetCooldown -= Time::frameTime;
  if (currentResetCooldown <= 0) {
    hitTargets.clear();
    currentResetCooldown = resetCooldown;
  }
}

}  // namespace tc
