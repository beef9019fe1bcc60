#pragma once
// A unit's list of active status effects, and what a stun does to the unit.
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/rigidbody2d.h"
#include "game/units/status_effect.h"
#include "game/units/unit_base.h"

namespace tc {

class UnitBase;
struct Damage;

/// Takes the effects of every packet that lands on the unit and counts them down. While a
/// stun is active the unit's brain is off and its skills cannot be used.
class StatusEffectControl : public Component {
  TC_COMPONENT(StatusEffectControl, Component)
  Ref<Component> anim;        // the unit's animator; animation reads the stun itself
  Ref<Component> brain;       // switched off while stunned
  Ref<Component> controller;  // its described "CancelSkills" runs when a stun begins
  Ref<Rigidbody2D> body;      // stopped when a stun begins
  Ref<UnitBase> target;
  std::vector<StatusEffectPtr> statuses;  // the packets' own records, not copies

  template <class D>
  static void Describe(D& d) {
    d.Field("anim", &StatusEffectControl::anim);
    d.Field("brain", &StatusEffectControl::brain);
    d.Field("controller", &StatusEffectControl::controller);
    d.Field("body", &StatusEffectControl::body);
    d.Field("target", &StatusEffectControl::target);
    d.Field("statuses", &StatusEffectControl::statuses);
    d.Field("isStunned", &StatusEffectControl::isStunned);
  }

  /// Fills empty `target`, `anim` and `body` from the same object.
  void Created() override;
  /// Subscribes `AddStatus` to the target's `OnTakeDamage`.
  void FirstFrame() override;
  /// Applies or lifts the stun, then counts every effect down and drops the expired ones.
  void Frame() override;

  /// Appends every record of the packet's effects, in order.
  void AddStatus(Damage& dmg);
  bool HasStatus(StatusType status) const;
  /// False while a stun is active.
  bool CanUseSkill() const { return !HasStatus(StatusType::Stun); }

 private:
  void BeginStun();
  void EndStun();
  bool isStunned = false;
};

}  // namespace tc
