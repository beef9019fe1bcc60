#pragma once
// Every unit of a world, so a search for units of one side need not sweep the whole world.
#include <vector>

#include "engine/core/world.h"

namespace tc {

class UnitBase;

/// The units of a world from their Created to their Destroyed (enabled or not, dead or alive,
/// marked for destruction or not), in the order they heard Created.
class UnitRoster : public WorldSystem {
 public:
  explicit UnitRoster(World&) {}
  const std::vector<UnitBase*>& units() const { return units_; }
  void Add(UnitBase* unit);
  void Remove(UnitBase* unit);

 private:
  std::vector<UnitBase*> units_;
};

}  // namespace tc
