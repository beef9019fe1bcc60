#pragma once
// Removes a dead unit, leaving debris or an explosion behind.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/content.h"
#include "game/units/unit_base.h"

namespace tc {

/// On the unit's death, after `deathDelay` seconds (at once for 0 or less), removes this object
/// and spawns each of `removalEffects`; effects with a rigid body take the object's last
/// velocity, then an impulse (fixed, or random between `addForce` and `addForceRandom`) and an
/// angular impulse. With `layerWhileDying` named, the object moves to that layer for the delay, so
/// a body playing its death passes through the living (the "Debris" layer touches only the ground).
class RemoveOnDeath : public Component {
  TC_COMPONENT(RemoveOnDeath, Component)
  Ref<UnitBase> user;  // looked up when empty
  float deathDelay = 0;  // seconds
  std::vector<AssetRef<ObjectTemplate>> removalEffects;
  Ref<SceneObject> effectPosition;  // where effects appear, with its rotation; optional
  bool randomForce = false;
  Vec2 addForce;        // impulse, or the lower bounds of the random one
  Vec2 addForceRandom;  // upper bounds of the random impulse
  float addTorque = 0;  // angular impulse
  std::string layerWhileDying;  // empty: keeps its layer

  template <class D>
  static void Describe(D& d) {
    d.Field("user", &RemoveOnDeath::user);
    d.Field("deathDelay", &RemoveOnDeath::deathDelay);
    d.Field("removalEffects", &RemoveOnDeath::removalEffects);
    d.Field("effectPosition", &RemoveOnDeath::effectPosition);
    d.Field("randomForce", &RemoveOnDeath::randomForce);
    d.Field("addForce", &RemoveOnDeath::addForce);
    d.Field("addForceRandom", &RemoveOnDeath::addForceRandom);
    d.Field("addTorque", &RemoveOnDeath::addTorque);
    d.Field("layerWhileDying", &RemoveOnDeath::layerWhileDying);
    d.Method("DelayedRemove", &RemoveOnDeath::DelayedRemove);
  }

  /// Finds the unit and listens to its death.
  void FirstFrame() override;
  /// The removal itself (also reached by the delayed call of that name).
  void DelayedRemove();

 private:
  void Death();
};

}  // namespace tc
