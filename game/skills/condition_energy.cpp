/*
 * Compares a pool's energy with a skill's price and charges it on use.
 */
#include "game/skills/condition_energy.h"

#include "engine/core/time.h"

namespace tc {

TC_REGISTER_COMPONENT(ConditionEnergy);

float ConditionEnergy::CheckCondition() {
  UnitEnergy* pool = energyPool.Get();
  if (!pool) return 0;
  // A pool of 30 against a price of 40 gives 0.75.
  return pool->amount / requiredEnergy;
}

void ConditionEnergy::Use() {
  UnitEnergy* pool = energyPool.Get();
  if (!pool) return;
  pool->UseResource(deltaTimeScaled ? requiredEnergy * Time::DeltaTime() : requiredEnergy);
}

}  // namespace tc
