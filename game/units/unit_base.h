#pragma once
// The unit: hit points, armour, stagger resistance, side, facing and death.
#include <string>

#include "engine/core/component.h"
#include "game/units/affinity.h"
#include "game/units/linkable_stat.h"
#include "game/units/unit_events.h"

namespace tc {

class StatusEffectControl;

/// Everything that can be hit carries one, on its root scene object. Harm arrives only as
/// `Damage` packets; listeners (brains, modifiers, status list, animation) hear its events.
class UnitBase : public Component, public LinkableStat {
  TC_COMPONENT(UnitBase, Component)
  std::string unitName;
  float hp = 0;
  float maxHp = 0;
  float armor = 0;          // flat amount taken off every packet that does not ignore armour
  float staggerResist = 0;  // taken off a packet's stagger before it is reported
  Affinity affinity = Affinity::Player;
  bool isFacingRight = false;
  bool isInvulnerable = false;
  bool isDead = false;
  Ref<StatusEffectControl> statusControl;

  /// After hit points were lowered, with the packet (status effects are taken here).
  DamageParamEvent OnTakeDamage;
  /// The hit points actually taken.
  NumberParamEvent OnTakeDamageValue;
  /// The amount of every heal, as asked.
  NumberParamEvent OnHealValue;
  /// The packet's stagger minus `staggerResist`, on every landed hit.
  NumberParamEvent OnStaggerValue;
  /// Once, when the unit dies; `isDead` is still false inside the handlers.
  SimpleEvent OnDeath;
  /// Just before `Remove` destroys the unit's object.
  SimpleEvent OnRemove;
  /// After every `Flip`.
  SimpleEvent OnFlip;

  template <class D>
  static void Describe(D& d) {
    d.Field("unitName", &UnitBase::unitName);
    d.Field("hp", &UnitBase::hp);
    d.Field("maxHp", &UnitBase::maxHp);
    d.Field("armor", &UnitBase::armor);
    d.Field("staggerResist", &UnitBase::staggerResist);
    d.Field("affinity", &UnitBase::affinity);
    d.Field("isFacingRight", &UnitBase::isFacingRight);
    d.Field("isInvulnerable", &UnitBase::isInvulnerable);
    d.Field("isDead", &UnitBase::isDead);
    d.Field("statusControl", &UnitBase::statusControl);
    d.Method("Die", &UnitBase::Die);
    d.Method("Remove", &UnitBase::Remove);
    d.Method("GainHealth", &UnitBase::GainHealth);
    d.Method("Flip", &UnitBase::Flip);
  }

  /// Joins and leaves the world's UnitRoster.
  void Created() override;
  void Destroyed() override;
  /// Fills an empty `statusControl` from the unit's own object.
  void FirstFrame() override;

  /// Applies a packet; returns the hit points taken, or -1 when dead or protected.
  float TakeDamage(Damage& damage);
  /// Hit points and side of a unit made at run time.
  void Setup(float newHp, Affinity newAffinity);
  /// Kills the unit at once, without a hit.
  void Die();
  /// Raises `OnRemove`, then destroys the unit's object at the end of the frame.
  void Remove();
  /// Heals up to `maxHp` and reports `amount` as asked; does not revive.
  void GainHealth(float amount);
  /// Turns the unit, mirroring its object (and so its children) along x.
  void Flip(bool isRight);

  /// Stat 0 is hit points; every other stat reads 0.
  float GetStat(int statId) override;
  float GetMaxStat(int statId) override;

 private:
  void RaiseDeath();
  // True while OnDeath handlers run: a handler that harms or kills the unit again must not
  // raise a second death before `isDead` is set.
  bool dying_ = false;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "game/units/status_effect_control.h"
