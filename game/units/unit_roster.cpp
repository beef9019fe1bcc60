#include "game/units/unit_roster.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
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
  trees_.erase(unit);
  ++version_;
}

const std::vector<UnitBase*>& UnitRoster::UnitsOfSide(Affinity side) {
  const int index = static_cast<int>(side);
  if (index < 0 || index >= kSides) return noUnits_;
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

const std::vector<UnitRoster::TreeCollider>& UnitRoster::CollidersOf(const UnitBase& unit) {
  Tree& t = trees_[&unit];
  const uint64_t colliders = world_.RosterVersion<Collider2D>();
  const uint64_t units = world_.RosterVersion<UnitBase>();
  if (t.colliders != colliders || t.units != units || t.hierarchy != world_.hierarchyVersion()) {
    t.list.clear();
    Collect(unit.object(), nullptr, t.list);
    t.colliders = colliders;
    t.units = units;
    t.hierarchy = world_.hierarchyVersion();
  }
  return t.list;
}

}  // namespace tc
