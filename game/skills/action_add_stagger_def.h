#pragma once
// A temporary rise of the unit's stagger resistance.
#include "game/skills/skill_action.h"
#include "game/units/unit_base.h"

namespace tc {

/// Adds `staggerDefAdded` to the user's stagger resistance and completes `addDuration` later,
/// taking the bonus off again. Executing while the bonus is on renews it without stacking; a
/// forced Complete takes off only a bonus that is on.
class ActionAddStaggerDef : public SkillAction {
  TC_COMPONENT(ActionAddStaggerDef, SkillAction)
  Ref<UnitBase> user;
  float staggerDefAdded = 0;
  float addDuration = 0;  // seconds

  template <class D>
  static void Describe(D& d) {
    SkillAction::Describe(d);
    d.Field("user", &ActionAddStaggerDef::user);
    d.Field("staggerDefAdded", &ActionAddStaggerDef::staggerDefAdded);
    d.Field("addDuration", &ActionAddStaggerDef::addDuration);
  }

  /// Fills an empty user from the parents.
  void FirstFrame() override;
  void Execute() override;
  /// Cancels the pending completion, takes the bonus off if on, raises OnComplete.
  void Complete() override;

 private:
  bool bonusOn_ = false;
};

}  // namespace tc
