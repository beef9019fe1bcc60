#include "game/modifiers/resource_pickup.h"

#include "engine/core/scene_object.h"
#include "game/modifiers/pickup_common.h"
#include "game/modifiers/unit_lookup.h"
#include "game/units/unit_energy.h"

namespace tc {

TC_REGISTER_COMPONENT(ResourcePickup);

void ResourcePickup::TriggerEnter(Collider2D& other) {
  if (used_) return;
  UnitBase* collector = BodyUnit(other);
  if (!collector) return;
  std::vector<UnitEnergy*> pools = collector->GetComponentsInChildren<UnitEnergy>();
  if (pools.empty() || collector->affinity != affinity) return;
  used_ = true;
  // A collector without a pool of that name gets nothing, but the pickup is used up all the same.
  for (UnitEnergy* pool : pools)
    if (pool->energyName == resourceName) pool->GainResource(resourceAmount);
  ShowCollected(*this, "+" + FormatAmount(resourceAmount), messageColor, effect);
  UsePickupUnit(*this);
}

}  // namespace tc
