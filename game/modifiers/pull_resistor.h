#pragma once
// Keeps knock-back within bounds for a short while after each hit.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/rigidbody2d.h"
#include "game/units/unit_base.h"

namespace tc {

/// Disabled until the unit is hit; each hit enables it for 0.5 s (the earliest pending end
/// wins). While enabled, pulls any speed beyond `speedBound` back toward it. On death the body's
/// mass becomes 1 and the resistor stops pulling.
class PullResistor : public Component {
  TC_COMPONENT(PullResistor, Component)
  Vec2 speedBound;  // largest horizontal and vertical speed, world units per second
  Ref<Rigidbody2D> body;  // its own when empty
  Ref<UnitBase> target;   // its own unit when empty

  /// Seconds a hit keeps the resistor working.
  static constexpr float kActiveTime = 0.5f;
  /// How fast the excess speed is pulled back, per second.
  static constexpr float kPullRate = 20;

  template <class D>
  static void Describe(D& d) {
    d.Field("speedBound", &PullResistor::speedBound);
    d.Field("body", &PullResistor::body);
    d.Field("target", &PullResistor::target);
    d.Field("dead", &PullResistor::dead);
    d.Method("Enable", &PullResistor::Enable);
    d.Method("Disable", &PullResistor::Disable);
    d.Method("Dead", &PullResistor::Dead);
  }

  /// Takes its own unit and body when none are set.
  void Created() override;
  /// Listens to hits and death, then waits disabled for the first hit.
  void FirstFrame() override;
  /// Pulls the body's speed toward the bounds.
  void Frame() override;

  /// A hit: enabled now, disabled again 0.5 s later.
  void Enable();
  void Disable() { SetEnabled(false); }
  /// The unit died: no more pulling, and the body's mass becomes 1.
  void Dead();

 private:
  bool dead = false;
};

}  // namespace tc
