#pragma once
// Every unit of a world, so a search for units of one side need not sweep the whole world.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"

namespace tc {

class Collider2D;
class UnitBase;

/// The units of a world from their Created to their Destroyed (enabled or not, dead or alive,
/// marked for destruction or not), in the order they heard Created.
class UnitRoster : public WorldSystem {
 public:
  explicit UnitRoster(World& world) : world_(world) {}
  const std::vector<UnitBase*>& units() const { return units_; }
  void Add(UnitBase* unit);
  void Remove(UnitBase* unit);

  /// A collider in a unit's object tree and the nearest unit at or above its object.
  struct TreeCollider {
    Collider2D* collider;
    UnitBase* owner;
  };
  /// Every collider on the unit's object and below it (inactive objects too), with the unit
  /// it belongs to (this one or one nested under it), in tree order. Kept until a collider or
  /// a unit comes or goes or an object changes parent; valid until the next such change.
  const std::vector<TreeCollider>& CollidersOf(const UnitBase& unit);

 private:
  struct Tree {
    uint64_t colliders = ~0ull, units = ~0ull, hierarchy = ~0ull;
    std::vector<TreeCollider> list;
  };
  World& world_;
  std::vector<UnitBase*> units_;
  std::unordered_map<const UnitBase*, Tree> trees_;
};

}  // namespace tc
