/*
 * Runs a melee swing as a chain of timed calls: Execute, then DelayedExecution once the delay is
 * over, then DisableTrail and Deactivate when the weapon's life ends. Trigger callbacks for
 * entering and staying both go to TryHit, and isActive decides whether they count. The damage
 * packet tells a first hit from a repeat, so it is reset as each swing goes live.
 */
#include "game/skills/action_melee_attack.h"

#include "engine/core/scene_object.h"
#include "game/units/unit_base.h"

namespace tc {

TC_REGISTER_COMPONENT(ActionMeleeAttack);

void ActionMeleeAttack::FirstFrame() {
  SetTrails(false);
  if (!body) body = GetComponentInParent<Rigidbody2D>();
  if (autoGetAffinity)
    if (UnitBase* unit = GetComponentInParent<UnitBase>()) affinity = unit->affinity;
  damage.OnDealDamage.Add(this, [this](float amount) { DamageDealt(amount); });
  damage.source = &object();
}

void ActionMeleeAttack::Execute() {
  // Otherwise an old Deactivate could cut this swing short: with no delay and a weaponLife of 1, a
  // second Execute after 0.6 s would go dead 0.4 s in.
  CancelScheduled();
  if (AudioSource* player = soundPlayer.Get(); player && soundClip) player->PlayOneShot(soundClip, soundVolume);
  if (activationDelay > 0) Schedule("DelayedExecution", activationDelay);
  else DelayedExecution();
}

void ActionMeleeAttack::DelayedExecution() {
  if (Collider2D* hitbox = GetComponent<Collider2D>()) hitbox->SetEnabled(true);
  // A new swing may hit everyone again.
  damage.Reset();
  isActive = true;
  if (AudioSource* player = soundPlayer.Get(); player && delayedSoundClip)
    player->PlayOneShot(delayedSoundClip, soundVolume);
  if (useEffect) Instantiate(useEffect, object().position(), 0);
  if (ParticleSystem* particles = particleUseEffect.Get()) particles->Play();
  if (!trails.empty()) {
    SetTrails(true);
    if (weaponLife > 0) Schedule("DisableTrail", weaponLife);
  }
  // With no life set nothing is scheduled, so OnComplete also waits for an outside call.
  if (weaponLife > 0) Schedule("Deactivate", weaponLife);
}

void ActionMeleeAttack::TriggerEnter(Collider2D& other) { TryHit(other); }
void ActionMeleeAttack::TriggerStay(Collider2D& other) { TryHit(other); }

void ActionMeleeAttack::TryHit(Collider2D& other) {
  if (!isActive) return;
  Rigidbody2D* otherBody = other.attachedRigidbody();
  if (!otherBody) return;
  // The unit on the body's own object: a unit's loose parts do not count as the unit.
  UnitBase* target = otherBody->object().GetComponent<UnitBase>();
  if (!target || target->affinity == affinity) return;
  const float dealt = damage.Apply(*target);
  // Results of -1 or less count as no hit and show no effect; those above -1 and up to 1 are weak
  // hits.
  if (dealt <= -1) return;
  ++hits;
  const Vec3 at = other.object().position();
  if (dealt > 1) {
    if (!hitEffect) return;
    if (SceneObject* fx = Instantiate(hitEffect, at, 0)) {
      // 100 damage gives a scale of 1.5, 200 gives 2.
      const float s = dealt / 200 + 1;
      fx->SetLocalScale({s, s, 1});
    }
  } else if (weakHitEffect) {
    Instantiate(weakHitEffect, at, 0);
  }
}

void ActionMeleeAttack::DisableTrail() { SetTrails(false); }

void ActionMeleeAttack::Deactivate() {
  isActive = false;
  if (Collider2D* hitbox = GetComponent<Collider2D>()) hitbox->SetEnabled(false);
  Complete();
}

void ActionMeleeAttack::Complete() { OnComplete.Raise(); }

void ActionMeleeAttack::BodyStop() {
  if (Rigidbody2D* rb = body.Get()) {
    const Vec2 v = rb->velocity();
    // Only x is slowed, so a jump or fall carries on: (10, -4) becomes (2, -4).
    rb->SetVelocity({v.x / 5, v.y});
  }
}

void ActionMeleeAttack::SetTrails(bool on) {
  for (auto& t : trails)
    if (TrailRenderer* trail = t.Get()) {
      trail->SetEnabled(on);
      if (!on) trail->Clear();
    }
}

}  // namespace tc
