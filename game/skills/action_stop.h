#pragma once
// Brakes the unit, at once and optionally for a while after.
#include "engine/physics/rigidbody2d.h"
#include "game/skills/skill_action.h"

namespace tc {

/// Zeroes the chosen velocity components and completes at once; with `stopDur`, keeps zeroing
/// them every physics step for that long after completing.
class ActionStop : public SkillAction {
  TC_COMPONENT(ActionStop, SkillAction)
  Ref<Rigidbody2D> body;
  bool stopX = true;
  bool stopY = true;
  float stopDur = 0;  // seconds of braking after Execute

  template <class D>
  static void Describe(D& d) {
    SkillAction::Describe(d);
    d.Field("body", &ActionStop::body);
    d.Field("stopX", &ActionStop::stopX);
    d.Field("stopY", &ActionStop::stopY);
    d.Field("stopDur", &ActionStop::stopDur);
    d.Field("stopTime", &ActionStop::stopTime);
    d.Field("continueStopping", &ActionStop::continueStopping);
  }

  /// Fills an empty body from the parents.
  void FirstFrame() override;
  /// Keeps braking while `stopTime` lasts.
  void PhysicsStep() override;
  void Execute() override;
  void Complete() override { OnComplete.Raise(); }

 private:
  void Brake();
  float stopTime = 0;  // seconds left
  bool continueStopping = false;
};

}  // namespace tc
