#pragma once
// The grab-and-throw action: what it holds, read by the grab conditions.
#include "game/skills/skill_action.h"

namespace tc {

/// Grabs units and objects, swings them as weapons and throws them. Only its grab state exists
/// so far: the grab itself is not built yet, so executing it completes at once.
class ActionGrabThrow : public SkillAction {
  TC_COMPONENT(ActionGrabThrow, SkillAction)
  int grabbedObjectCount = 0;  // objects held now
  bool isWeaponized = false;   // the held object is swung as a weapon

  template <class D>
  static void Describe(D& d) {
    SkillAction::Describe(d);
    d.Field("grabbedObjectCount", &ActionGrabThrow::grabbedObjectCount);
    d.Field("isWeaponized", &ActionGrabThrow::isWeaponized);
  }

  void Execute() override { Complete(); }
  void Complete() override { OnComplete.Raise(); }
};

}  // namespace tc
