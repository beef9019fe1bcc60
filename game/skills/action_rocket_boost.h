#pragma once
// A rocket-like push in the direction the unit faces.
#include "engine/physics/rigidbody2d.h"
#include "game/skills/skill_action.h"
#include "game/units/unit_base.h"

namespace tc {

/// Gives the user's body an impulse of `boostForce`, its x turned to the unit's facing, and
/// completes at once.
class ActionRocketBoost : public SkillAction {
  TC_COMPONENT(ActionRocketBoost, SkillAction)
  Ref<UnitBase> user;
  Ref<Rigidbody2D> body;
  Vec2 boostForce;  // impulse, x for a unit facing right
  bool zeroBeforeBoost = false;

  template <class D>
  static void Describe(D& d) {
    SkillAction::Describe(d);
    d.Field("user", &ActionRocketBoost::user);
    d.Field("body", &ActionRocketBoost::body);
    d.Field("boostForce", &ActionRocketBoost::boostForce);
    d.Field("zeroBeforeBoost", &ActionRocketBoost::zeroBeforeBoost);
  }

  /// Fills an empty user and body from the parents.
  void FirstFrame() override;
  void Execute() override;
  void Complete() override { OnComplete.Raise(); }
};

}  // namespace tc
