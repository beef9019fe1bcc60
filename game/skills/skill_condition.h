#pragma once
// The base of every condition a skill checks and pays.
#include "engine/core/component.h"
#include "game/units/unit_events.h"

namespace tc {

/// Decides whether a skill may be used, and pays its price when it is.
class SkillCondition : public Component {
  TC_COMPONENT(SkillCondition, Component)
  /// Raised by conditions that announce payment.
  SimpleEvent OnUse;

  template <class D>
  static void Describe(D& d) {
    d.Method("Use", &SkillCondition::Use);
  }

  /// Readiness: 1 or more is satisfied, below 1 is not (a fraction reached, for displays).
  virtual float CheckCondition() = 0;
  /// Pays the condition's price.
  virtual void Use() = 0;
};

}  // namespace tc
