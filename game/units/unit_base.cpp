#include "game/units/unit_base.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/units/damage.h"
#include "game/units/status_effect_control.h"
#include "game/units/unit_roster.h"

namespace tc {

TC_REGISTER_COMPONENT(UnitBase);

void UnitBase::Created() { world().System<UnitRoster>().Add(this); }

void UnitBase::Destroyed() { world().System<UnitRoster>().Remove(this); }

void UnitBase::FirstFrame() {
  if (!statusControl) statusControl = GetComponent<StatusEffectControl>();
}

float UnitBase::TakeDamage(Damage& damage) {
  if (isDead) return -1;
  if (isInvulnerable && !damage.ignoreInvulnerable) return -1;

  float reduced = damage.ignoreArmor ? damage.damage : damage.damage - armor;
  // An armoured unit still loses half a point; exactly zero stays zero.
  if (reduced < 0) reduced = 0.5f;
  // Raw damage above the remaining hit points always kills, whatever the armour.
  const float taken = damage.damage > hp ? hp : reduced;
  // Stagger is judged against the packet and the resistance as they stood on arrival.
  const float stagger = damage.staggerDamage - staggerResist;

  hp -= taken;
  OnTakeDamage.Raise(damage);
  OnTakeDamageValue.Raise(taken);
  OnStaggerValue.Raise(stagger);
  if (hp <= 0) RaiseDeath();
  return taken;
}

void UnitBase::Setup(float newHp, Affinity newAffinity) {
  hp = newHp;
  maxHp = newHp;
  affinity = newAffinity;
}

void UnitBase::Die() {
  if (isDead || dying_) return;
  hp = 0;
  RaiseDeath();
}

void UnitBase::RaiseDeath() {
  if (dying_) return;
  dying_ = true;
  OnDeath.Raise();
  isDead = true;
  dying_ = false;
}

void UnitBase::Remove() {
  OnRemove.Raise();
  world().Destroy(&object());
}

void UnitBase::GainHealth(float amount) {
  hp += amount;
  if (hp > maxHp) hp = maxHp;
  OnHealValue.Raise(amount);
}

void UnitBase::Flip(bool isRight) {
  isFacingRight = isRight;
  Vec3 s = object().localScale();
  s.x = isRight ? std::fabs(s.x) : -std::fabs(s.x);
  object().SetLocalScale(s);
  OnFlip.Raise();
}

float UnitBase::GetStat(int statId) { return statId == 0 ? hp : 0; }
float UnitBase::GetMaxStat(int statId) { return statId == 0 ? maxHp : 0; }

}  // namespace tc
