#pragma once
// Drops items from a table when a unit dies.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/modifiers/drop_chances.h"
#include "game/units/unit_base.h"

namespace tc {

/// On the unit's death (after `delay` seconds), makes `dropCount` passes over
/// `droppableItems`: one weighted pick per pass, or with `allDrop` a roll per entry.
class DropItemOnDeath : public Component {
  TC_COMPONENT(DropItemOnDeath, Component)
  Ref<UnitBase> target;  // looked up when empty
  std::vector<DropChances> droppableItems;
  int dropCount = 1;
  float delay = 0;  // seconds
  bool allDrop = false;
  bool randomizePosition = false;
  float randomPower = 0;  // largest scatter on each axis, world units

  template <class D>
  static void Describe(D& d) {
    d.Field("target", &DropItemOnDeath::target);
    d.Field("droppableItems", &DropItemOnDeath::droppableItems);
    d.Field("dropCount", &DropItemOnDeath::dropCount);
    d.Field("delay", &DropItemOnDeath::delay);
    d.Field("allDrop", &DropItemOnDeath::allDrop);
    d.Field("randomizePosition", &DropItemOnDeath::randomizePosition);
    d.Field("randomPower", &DropItemOnDeath::randomPower);
    d.Method("DropItemNow", &DropItemOnDeath::DropItemNow);
  }

  /// Finds the unit and listens to its death; warns and stays inactive without one.
  void FirstFrame() override;
  /// Every pass of the drop (also reached by the delayed call of that name).
  void DropItemNow();

 private:
  void Death();
  Vec3 DropPosition() const;
};

}  // namespace tc
