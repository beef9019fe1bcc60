#pragma once
// Every unit of a world, so a search for units of one side need not sweep the whole world.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/units/affinity.h"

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

  /// The units that were of `side` when the roster last sorted them by side, in roster order:
  /// at the first ask of a frame, and again after a unit came or went. A side changed since
  /// shows from the next frame, so a caller checks `affinity` again.
  const std::vector<UnitBase*>& UnitsOfSide(Affinity side);

  /// A collider in a unit's object tree and the nearest unit at or above its object.
  struct TreeCollider {
    Collider2D* collider;
    UnitBase* owner;
  };
  /// Every collider on the unit's object and below it (inactive objects too), with the unit
  /// it belongs to (this one or one nested under it), in tree order. Kept until a component
  /// joins or leaves the unit's own object tree or an object joins or leaves it
  /// (SceneObject::treeVersion); valid until the next such change.
  const std::vector<TreeCollider>& CollidersOf(const UnitBase& unit);
  /// The box around every shape of every collider CollidersOf lists for the unit, where the
  /// shapes are now (Collider2D::WorldBounds); false when they have none. Kept while the list
  /// and the physics world's shapes (PhysicsWorld2D::ShapesVersion) stay the same.
  bool ShapeBounds(const UnitBase& unit, Vec2& lower, Vec2& upper);

 private:
  struct Tree {
    uint64_t tree = ~0ull;  // the unit object's treeVersion the list was found at
    std::vector<TreeCollider> list;
    uint64_t listVersion = 0;  // bumped whenever the list is found again
    uint64_t boundsList = ~0ull, boundsShapes = ~0ull;  // what the bounds were found from
    bool hasBounds = false;
    Vec2 lower, upper;
  };
  Tree& TreeOf(const UnitBase& unit);
  World& world_;
  std::vector<UnitBase*> units_;
  uint64_t version_ = 0;  // bumped by Add and Remove
  static constexpr int kSides = 3;
  std::vector<UnitBase*> bySide_[kSides];
  std::vector<UnitBase*> noUnits_;
  long sidesFrame_ = -1;
  uint64_t sidesVersion_ = ~0ull;
  std::unordered_map<const UnitBase*, Tree> trees_;
};

}  // namespace tc
