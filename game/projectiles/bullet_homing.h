#pragma once
// A projectile that steers toward the nearest enemy unit.
#include "engine/core/math.h"
#include "game/projectiles/bullet.h"

namespace tc {

/// Looks for the nearest unit of another side (alive, not yet hit) within `trackingRadius` and
/// flies straight at where it was, at the speed `thrust` gives, looking again whenever its target
/// dies, has been hit or is beyond `retargetRange`. A search that finds nobody new is not made
/// again at once: the wait doubles from kFirstSearchWait up to kLongestSearchWait and ends at
/// the first search that finds someone.
class BulletHoming : public Bullet {
  TC_COMPONENT(BulletHoming, Bullet)
  float trackingRadius = 0;  // world units
  float thrust = 0;          // impulse of each steering step
  Ref<UnitBase> target;
  Vec3 targetVector;  // unit direction of flight
  bool initialTargetDelay = false;  // do not aim at launch
  float retargetDelay = 0;          // seconds before steering starts
  float retargetRange = 0;          // world units; a farther target is dropped
  bool retargetReset = false;       // forget the units hit at every search
  bool retarget = false;            // steer at all
  bool forwardX = false;            // only units not to the left of the projectile

  template <class D>
  static void Describe(D& d) {
    Bullet::Describe(d);
    d.Field("trackingRadius", &BulletHoming::trackingRadius);
    d.Field("thrust", &BulletHoming::thrust);
    d.Field("target", &BulletHoming::target);
    d.Field("targetVector", &BulletHoming::targetVector);
    d.Field("initialTargetDelay", &BulletHoming::initialTargetDelay);
    d.Field("retargetDelay", &BulletHoming::retargetDelay);
    d.Field("retargetRange", &BulletHoming::retargetRange);
    d.Field("retargetReset", &BulletHoming::retargetReset);
    d.Field("retarget", &BulletHoming::retarget);
    d.Field("forwardX", &BulletHoming::forwardX);
  }

  /// Launch impulses and, unless delayed, a first aim (no timed removal or packet refresh).
  void Launch() override;
  /// Steering: wait out the delay, find or replace the target, then fly along targetVector.
  void UpdateExtension() override;
  /// Looks for the nearest eligible unit; keeps the old target when there is none.
  void Search();

  static constexpr float kFirstSearchWait = 0.1f;    // seconds after a search that found nobody
  static constexpr float kLongestSearchWait = 0.5f;  // seconds

 private:
  void Thrust();
  /// Points targetVector at the target, if it has one.
  void Aim();
  /// Searches now, or while waiting after a fruitless search only forgets as a search would.
  void SearchOrWait();
  float searchWait_ = 0;     // seconds left before the next search may be made
  float nextSearchWait_ = 0;  // seconds the wait after the next fruitless search lasts
};

}  // namespace tc
