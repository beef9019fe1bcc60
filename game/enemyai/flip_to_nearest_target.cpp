#include "game/enemyai/flip_to_nearest_target.h"

#include <algorithm>
#include <vector>

#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_world2d.h"
#include "game/units/unit_roster.h"

namespace tc {

TC_REGISTER_COMPONENT(FlipToNearestTarget);

void FlipToNearestTarget::FirstFrame() {
  if (!user) user = GetComponentInParent<UnitBase>();
}

namespace {

// The lowest id among the colliders of `unit` in its tree that overlap the circle, or 0. A
// collider is the unit's when the unit is the nearest one above it; inactive objects count
// too, since the wide query would see any shapes they still had.
uint32_t FirstInCircle(UnitRoster& roster, const UnitBase& unit, Vec2 at, float radius) {
  // Every shape of the unit's tree lies within its box: a box clear of the circle means none
  // touches it (the search of a unit far from everyone, again every frame, ends here).
  Vec2 lower, upper;
  if (!roster.ShapeBounds(unit, lower, upper) || PhysicsWorld2D::CircleClearOf(lower, upper, at, radius)) return 0;
  uint32_t first = 0;
  for (const UnitRoster::TreeCollider& t : roster.CollidersOf(unit)) {
    Collider2D* collider = t.collider;
    if (!collider->HasFixtures() || (first && collider->id() >= first)) continue;
    // A nested unit marked for destruction no longer claims its colliders.
    const UnitBase* owner = t.owner && t.owner->IsMarkedForDestroy()
                                ? collider->object().GetComponentInParent<UnitBase>()
                                : t.owner;
    if (owner != &unit) continue;
    if (Physics2D::OverlapsCircle(*collider, at, radius)) first = collider->id();
  }
  return first;
}

}  // namespace

void FlipToNearestTarget::Search(const UnitBase& self) {
  const Vec2 at = self.object().position().xy();
  // The units of the side with a collider in the circle, in the order the circle query would
  // first meet them (by collider id): the same answer as sweeping every collider in the circle,
  // without visiting the colliders of the whole crowd on the other side.
  struct Found {
    uint32_t first;
    UnitBase* unit;
  };
  std::vector<Found> found;
  // Shapes asked for since the last step are built now, as the wide query would build them.
  World::Current().System<PhysicsWorld2D>().ApplyPending();
  UnitRoster& roster = world().System<UnitRoster>();
  for (UnitBase* unit : roster.UnitsOfSide(targetAffinity)) {
    // A unit marked for destruction owns no collider any more: the search looks past it.
    if (unit->affinity != targetAffinity || unit->IsMarkedForDestroy()) continue;
    if (uint32_t first = FirstInCircle(roster, *unit, at, flipRange)) found.push_back({first, unit});
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.first < b.first; });
  UnitBase* nearest = nullptr;
  float nearestDistance = 0;
  for (const Found& f : found) {
    const float d = Vec2::Distance(f.unit->object().position().xy(), at);
    // The first found wins a tie.
    if (!nearest || d < nearestDistance) {
      nearest = f.unit;
      nearestDistance = d;
    }
  }
  if (!nearest) return;
  flipTarget = &nearest->object();
  retargetCooldownNow = retargetCooldown;
}

void FlipToNearestTarget::Frame() {
  const float dt = Time::frameTime;
  if (flipCooldownNow > 0) flipCooldownNow -= dt;
  if (retargetCooldownNow > 0) retargetCooldownNow -= dt;
  UnitBase* self = user.Get();
  if (!self) return;
  if (!flipTarget || retargetCooldownNow <= 0) Search(*self);
  SceneObject* target = flipTarget.Get();
  if (!target || flipCooldownNow > 0) return;
  const float tx = target->position().x, ux = self->object().position().x;
  if (tx > ux && !self->isFacingRight) {
    self->Flip(true);
    flipCooldownNow = flipCooldown;
  } else if (tx < ux && self->isFacingRight) {
    self->Flip(false);
    flipCooldownNow = flipCooldown;
  }
}

}  // namespace tc
