/*
 * Keeps the list of units and two caches filled on demand: the units sorted by side, and for each
 * unit asked about, the colliders of its object tree with their bounds. Queries compare stored
 * version and frame numbers with the current ones and rebuild only on a difference, so adding a
 * unit costs no sorting.
 */
#include "game/units/unit_roster.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include <cmath>

#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world2d.h"
#include "game/units/unit_base.h"

namespace tc {

namespace {

// The nearest unit at or above `o`, marked for destruction or not (the user checks).
UnitBase* NearestUnitOf(const SceneObject& o, UnitBase* above) {
  for (const auto& c : o.components())
    if (auto* u = dynamic_cast<UnitBase*>(c.get())) return u;
  return above;
}

void Collect(const SceneObject& o, UnitBase* above, std::vector<UnitRoster::TreeCollider>& out) {
  // Found before the colliders are listed, so the order of components on one object does not
  // matter.
  UnitBase* owner = NearestUnitOf(o, above);
  for (const auto& c : o.components())
    if (auto* collider = dynamic_cast<Collider2D*>(c.get())) out.push_back({collider, owner});
  for (const SceneObject* child : o.children()) Collect(*child, owner, out);
}

}  // namespace

void UnitRoster::Add(UnitBase* unit) {
  units_.push_back(unit);
  ++version_;
}

void UnitRoster::Remove(UnitBase* unit) {
  std::erase(units_, unit);
  // Trees are keyed by address, so an entry left behind could pass to a later unit created there.
  trees_.erase(unit);
  ++version_;
}

const std::vector<UnitBase*>& UnitRoster::UnitsOfSide(Affinity side) {
  const int index = static_cast<int>(side);
  if (index < 0 || index >= kSides) return noUnits_;
  // The frame number catches changed sides, the version units added or removed within the frame.
  // Rebuilding refills the lists in place, so a reference returned earlier changes with them.
  if (sidesFrame_ != Time::frameCount || sidesVersion_ != version_) {
    for (auto& list : bySide_) list.clear();
    for (UnitBase* u : units_) {
      const int s = static_cast<int>(u->affinity);
      if (s >= 0 && s < kSides) bySide_[s].push_back(u);
    }
    sidesFrame_ = Time::frameCount;
    sidesVersion_ = version_;
  }
  return bySide_[index];
}

UnitRoster::Tree& UnitRoster::TreeOf(const UnitBase& unit) {
  Tree& t = trees_[&unit];
  // Keyed on the unit's own tree: bullets and other units coming and going elsewhere leave it.
  const uint64_t tree = unit.object().treeVersion();
  if (t.tree != tree) {
    t.list.clear();
    Collect(unit.object(), nullptr, t.list);
    t.tree = tree;
    ++t.listVersion;
  }
  return t;
}

const std::vector<UnitRoster::TreeCollider>& UnitRoster::CollidersOf(const UnitBase& unit) { return TreeOf(unit).list; }

bool UnitRoster::ShapeBounds(const UnitBase& unit, Vec2& lower, Vec2& upper) {
  Tree& t = TreeOf(unit);
  const uint64_t shapes = world_.System<PhysicsWorld2D>().ShapesVersion();
  if (t.boundsList != t.listVersion || t.boundsShapes != shapes) {
    t.boundsList = t.listVersion;
    t.boundsShapes = shapes;
    t.hasBounds = false;
    for (const TreeCollider& tc : t.list) {
      Vec2 lo, hi;
      if (!tc.collider->WorldBounds(lo, hi)) continue;
      // The first box is taken whole, as the stored corners may be left from older bounds; x spans
      // of 0 to 2 and 1 to 5 then give 0 to 5.
      t.lower = t.hasBounds ? Vec2{std::fmin(t.lower.x, lo.x), std::fmin(t.lower.y, lo.y)} : lo;
      t.upper = t.hasBounds ? Vec2{std::fmax(t.upper.x, hi.x), std::fmax(t.upper.y, hi.y)} : hi;
      t.hasBounds = true;
    }
  }
  lower = t.lower;
  upper = t.upper;
  return t.hasBounds;
}

}  // namespace tc
