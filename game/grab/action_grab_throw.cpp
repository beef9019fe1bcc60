/*
 * Runs a delayed action that either opens a grab window or throws, depending on
 * `grabbedObjectCount`. `Execute` schedules `DelayedExecution`; while the window is open the
 * trigger callbacks feed `TryGrab`, which fills `thrownUnits`, the count and, for weaponable
 * units, `breakHandlers_`. `ThrowAll` and `EjectUnit` empty them again, so a change to one of the
 * three must keep the others in step.
 */
#include "game/grab/action_grab_throw.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/grab/throwable_unit.h"

namespace tc {

TC_REGISTER_COMPONENT(ActionGrabThrow);

void ActionGrabThrow::FirstFrame() {
  if (UnitBase* unit = GetComponentInParent<UnitBase>()) {
    owner_ = unit;
    affinity = unit->affinity;
  }
  grabDamage.dealer = &object();
  cantGrabDamage.dealer = &object();
  // Only this packet's damage is relayed here; `TryGrab` raises the event itself for a grab.
  cantGrabDamage.OnDealDamage.Add(this, [this](float amount) { OnDamageDealt.Raise(amount); });
}

void ActionGrabThrow::Execute() {
  Schedule("DelayedExecution", grabbedObjectCount <= 0 ? grabDelay : throwDelay);
  if (AudioSource* player = soundPlayer.Get(); player && soundClip) player->PlayOneShot(soundClip);
  OnExecute.Raise();
}

void ActionGrabThrow::DelayedExecution() {
  // The count is tested again after the delay: if the only held unit breaks meanwhile, the planned
  // throw becomes a grab window.
  if (grabbedObjectCount <= 0) {
    // `Complete` does not disable this collider; clearing `isActiveGrab` is what ends grabbing.
    if (Collider2D* hitbox = GetComponent<Collider2D>()) hitbox->SetEnabled(true);
    cantGrabDamage.Reset();
    isActiveGrab = true;
    if (TrailRenderer* t = trail.Get()) t->SetEnabled(true);
    // An earlier window's end must not close this one early.
    CancelScheduled("Complete");
    Schedule("Complete", grabDuration);
  } else {
    ThrowAll();
  }
  if (AudioSource* player = soundPlayer.Get(); player && delayedSoundClip) player->PlayOneShot(delayedSoundClip);
}

Vec2 ActionGrabThrow::Facing(Vec2 force) const {
  // A force of {8, 3} becomes {-8, 3} for a grabber facing left; without an owner it stays as
  // given.
  if (const UnitBase* u = owner_.Get(); u && !u->isFacingRight) force.x = -force.x;
  return force;
}

void ActionGrabThrow::ThrowAll() {
  const GroundChecker* ground = onGroundCheck.Get();
  // Without a ground checker the ground force is used.
  const Vec2 base = Facing(ground && !ground->onGround ? inAirlaunchForce : launchForce);
  for (auto& ref : thrownUnits) {
    ThrowableUnit* unit = ref.Get();
    if (!unit) continue;  // destroyed while held
    const float sx = Random::Range(-throwSpread.x, throwSpread.x);
    const float sy = Random::Range(-throwSpread.y, throwSpread.y);
    // The projectile fights for the thrower: the unit's data cannot know who will throw it.
    if (Bullet* b = unit->bulletWhenThrown.Get()) b->affinity = affinity;
    // `Throw` launches the bullet straight away, so its side has to be set before this call.
    unit->Throw(base + Vec2{sx, sy});
    ++throws;
    // Otherwise a thrown unit breaking later would reach `EjectUnit` and disarm whatever is held
    // by then.
    if (unit->isWeaponable) ForgetBreakHandler(*unit);
  }
  // `Arm` fills only an empty list, so a leftover hitbox here would keep the next weapon out.
  if (Skill* swing = weaponSwing.Get()) swing->actions.clear();
  isWeaponized = false;
  grabbedObjectCount = 0;
  thrownUnits.clear();
  Complete();
}

void ActionGrabThrow::Complete() {
  if (TrailRenderer* t = trail.Get()) {
    t->SetEnabled(false);
    t->Clear();
  }
  // Cleared before the event, so listeners already see a closed window.
  isActiveGrab = false;
  OnComplete.Raise();
}

void ActionGrabThrow::TriggerEnter(Collider2D& other) { TryGrab(other); }
// A unit already inside the hitbox when the window opens gets no new enter event, so staying must
// be tested too.
void ActionGrabThrow::TriggerStay(Collider2D& other) { TryGrab(other); }

bool ActionGrabThrow::Holds(const ThrowableUnit& unit) const {
  return std::any_of(thrownUnits.begin(), thrownUnits.end(),
                     [&](const Ref<ThrowableUnit>& r) { return r.Get() == &unit; });
}

void ActionGrabThrow::TryGrab(Collider2D& other) {
  if (!isActiveGrab) return;
  // The unit is looked up on the body's object, so a collider on a child object still leads to it.
  Rigidbody2D* body = other.attachedRigidbody();
  if (!body) return;
  SceneObject& targetObject = body->object();
  UnitBase* target = targetObject.GetComponent<UnitBase>();
  if (!target) return;
  ThrowableUnit* throwable = targetObject.GetComponent<ThrowableUnit>();
  // A throwable unit that is dead or beyond `grabLimit` falls through to the `cantGrabDamage`
  // path.
  if (throwable && grabbedObjectCount < grabLimit && !target->isDead) {
    // The stay callback repeats, and a held unit must not be counted twice.
    if (Holds(*throwable)) return;
    ++grabbedObjectCount;
    grabDamage.Apply(*target);
    OnDamageDealt.Raise(target->hp);
    thrownUnits.emplace_back(throwable);
    throwable->Grab(object());
    ++grabs;
    if (throwable->isWeaponable) {
      // The id is kept so that `ForgetBreakHandler` can remove exactly this listener.
      const uint64_t id = throwable->OnUnitBreak.Add(this, [this](ThrowableUnit& u) { EjectUnit(u); });
      breakHandlers_.emplace_back(throwable, id);
      Arm(*throwable);
    }
    return;
  }
  // Spares held units from `cantGrabDamage` once the hands are full.
  if (throwable && Holds(*throwable)) return;
  // Sides are compared only here; the grab branch above takes throwable units of any side.
  if (target->affinity == affinity) return;
  const float dealt = cantGrabDamage.Apply(*target);
  const Vec3 at = other.object().position();
  // Above 0 gives the scaled effect, from 0 down to just above -1 the weak one, and -1 or less
  // none.
  if (dealt > 0) {
    if (!hitEffect) return;
    if (SceneObject* fx = Instantiate(hitEffect, at, 0)) {
      // 100 damage gives a scale of 1.5, 200 gives 2.
      const float s = dealt / 200 + 1;
      fx->SetLocalScale({s, s, 1});
    }
  } else if (dealt > -1 && weakHitEffect) {
    Instantiate(weakHitEffect, at, 0);
  }
}

// The first hitbox in the list stays the weapon until the list is cleared; later weaponable units
// are only held.
void ActionGrabThrow::Arm(ThrowableUnit& unit) {
  if (Skill* swing = weaponSwing.Get())
    if (swing->actions.empty())
      if (ActionMeleeAttack* hitbox = unit.meleeAttack.Get()) {
        // The held unit's own hitbox now fights for the grabber.
        hitbox->affinity = affinity;
        swing->actions.emplace_back(hitbox);
      }
  isWeaponized = true;
}

void ActionGrabThrow::ForgetBreakHandler(ThrowableUnit& unit) {
  for (auto it = breakHandlers_.begin(); it != breakHandlers_.end();) {
    if (it->first.Get() == &unit) {
      unit.OnUnitBreak.Remove(it->second);
      it = breakHandlers_.erase(it);
    } else if (!it->first) {
      // Entries whose unit no longer exists are swept out on the way.
      it = breakHandlers_.erase(it);
    } else {
      ++it;
    }
  }
}

void ActionGrabThrow::EjectUnit(ThrowableUnit& unit) {
  thrownUnits.erase(std::remove_if(thrownUnits.begin(), thrownUnits.end(),
                                   [&](const Ref<ThrowableUnit>& r) { return r.Get() == &unit; }),
                    thrownUnits.end());
  ForgetBreakHandler(unit);
  grabbedObjectCount = static_cast<int>(thrownUnits.size());
  if (Skill* swing = weaponSwing.Get()) swing->actions.clear();
  isWeaponized = false;
  // Offers the rest in grab order: with A and B held, A breaking makes B the weapon. The list must
  // be cleared first, or `Arm` would add nothing.
  for (auto& ref : thrownUnits)
    if (ThrowableUnit* held = ref.Get(); held && held->isWeaponable) Arm(*held);
}

}  // namespace tc
