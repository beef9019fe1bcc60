#pragma once
// What the enemy brains share: the run's hero, the pause test and the distance to the target.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/units/ground_probe.h"
#include "game/units/unit_base.h"

namespace tc {

/// The run master's hero, or null.
UnitBase* RunHero();
/// The unit of the root object named "Player", or null.
UnitBase* PlayerByName(const Component& brain);
/// True when the brain should do nothing this frame: the run is paused or the target is gone.
bool BrainIdle(const UnitBase* target);
/// Straight-line distance in the plane between the brain's object and the target, world units.
float BrainDistance(const Component& brain, const UnitBase& target);
/// Switches `brain` off when `user` dies.
void DisableOnDeath(Component& brain, UnitBase* user);

class Movement;

/// What a walker's last look over the ground ahead found. The same feet, facing the same way,
/// over terrain that has not changed since, find the same again: the look is kept under the
/// query stamp of the ground layers and the colliders it met, so a unit waiting at an
/// edge or standing still probes once instead of every frame.
struct GapLook {
  uint64_t stamp = 0;  // 0: nothing kept
  uint32_t mask = 0;
  bool triggers = true;  // the project's queriesHitTriggers when it looked
  uint32_t feetX = 0, feetY = 0, dir = 0, edgeLook = 0, maxGap = 0;  // bit for bit
  bool ahead = false;     // ground just ahead: the walk goes on
  bool standing = false;  // ground under the feet (looked for only when none is ahead)
  int beyond = -1;        // the first step past the edge with ground in reach; -1: none
  GroundProbeWitness met;
  // The ground layers' mask, found at the first look: a live unit's layers were resolved when
  // its colliders were made, and the project's layer names do not change under it either.
  uint32_t groundMask = 0;
  bool groundMaskFound = false;
};

/// How a walking brain gets over the holes of the run's terrain instead of walking into them.
struct GapCrossing {
  TC_RECORD(GapCrossing)
  bool enabled = true;
  float edgeLook = 0.7f;  // world units ahead of the unit's middle where missing ground is an edge
  float maxGap = 5;       // world units: a wider hole, or one with no ground in sight, is not jumped
  Vec2 hop{6.5f, 10};     // velocity of the jump across, world units per second (x along the walk)
  float hopCooldown = 1;  // seconds between jumps
  float sinceHop = 1e9f;  // seconds since the last jump
  GapLook look;           // not saved: found again on the first look

  template <class D>
  static void Describe(D& d) {
    d.Field("enabled", &GapCrossing::enabled);
    d.Field("edgeLook", &GapCrossing::edgeLook);
    d.Field("maxGap", &GapCrossing::maxGap);
    d.Field("hop", &GapCrossing::hop);
    d.Field("hopCooldown", &GapCrossing::hopCooldown);
  }
};

/// Walks `move` forward (or back) unless that steps into a hole: a hole no wider than `maxGap`
/// with ground beyond is jumped when the feet stand on ground; before a wider one the unit stops
/// at the edge (its weapon still fires from there). Call once a frame in place of Forward/Reverse.
void WalkOverGaps(Component& brain, Movement& move, bool forward, GapCrossing& gaps);

}  // namespace tc
