#pragma once
// Turns a unit toward the nearest unit of a given side.
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "game/units/affinity.h"
#include "game/units/unit_base.h"

namespace tc {

/// Searches a circle of `flipRange` for the nearest unit of `targetAffinity` (again every
/// `retargetCooldown` seconds, or every frame while it has none) and turns the unit to face it,
/// at most once every `flipCooldown` seconds. Without anyone in range it keeps its old target.
class FlipToNearestTarget : public Component {
  TC_COMPONENT(FlipToNearestTarget, Component)
  Ref<UnitBase> user;  // looked up when empty
  float flipRange = 0;  // world units
  Affinity targetAffinity = Affinity::Player;
  float flipCooldown = 0;      // seconds between turns
  float retargetCooldown = 0;  // seconds between successful searches
  Ref<SceneObject> flipTarget;

  template <class D>
  static void Describe(D& d) {
    d.Field("user", &FlipToNearestTarget::user);
    d.Field("flipRange", &FlipToNearestTarget::flipRange);
    d.Field("targetAffinity", &FlipToNearestTarget::targetAffinity);
    d.Field("flipCooldown", &FlipToNearestTarget::flipCooldown);
    d.Field("retargetCooldown", &FlipToNearestTarget::retargetCooldown);
    d.Field("flipTarget", &FlipToNearestTarget::flipTarget);
    d.Field("flipCooldownNow", &FlipToNearestTarget::flipCooldownNow);
    d.Field("retargetCooldownNow", &FlipToNearestTarget::retargetCooldownNow);
  }

  /// Finds the unit when none is set.
  void FirstFrame() override;
  /// Timers, search, turn.
  void Frame() override;

 private:
  void Search(const UnitBase& self);
  float flipCooldownNow = 0;      // seconds left before the next turn may happen
  float retargetCooldownNow = 0;  // seconds left before the next search
};

}  // namespace tc
