#pragma once
// The base of every action a skill runs.
#include "engine/core/component.h"
#include "game/units/unit_events.h"

namespace tc {

/// One step of a skill. `Execute` starts it; `Complete` ends it and raises `OnComplete`, and may
/// be called at any time, also when the action is not running. An action that finishes by
/// itself calls its own `Complete`.
class SkillAction : public Component {
  TC_COMPONENT(SkillAction, Component)
  /// Raised by actions that announce their start.
  SimpleEvent OnExecute;
  /// Raised when the action has finished (or was told to).
  SimpleEvent OnComplete;
  /// The damage the action dealt, as its packet reported it.
  NumberParamEvent OnDamageDealt;

  template <class D>
  static void Describe(D& d) {
    d.Method("Execute", &SkillAction::Execute);
    d.Method("Complete", &SkillAction::Complete);
  }

  /// Starts the action.
  virtual void Execute() = 0;
  /// Ends the action and raises `OnComplete`.
  virtual void Complete() = 0;
};

}  // namespace tc
