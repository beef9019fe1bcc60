/*
 * Spends from and refills a capped pool; a spend that fails changes nothing and raises no event.
 */
#include "game/units/unit_energy.h"

namespace tc {

TC_REGISTER_COMPONENT(UnitEnergy);

bool UnitEnergy::UseResource(float useAmount) {
  if (amount < useAmount) return false;
  amount -= useAmount;
  // Raised after the subtraction, so listeners find the reduced amount.
  OnUseResource.Raise(useAmount);
  return true;
}

void UnitEnergy::GainResource(float gainAmount) {
  amount += gainAmount;
  if (amount > maxAmount) amount = maxAmount;
}

float UnitEnergy::GetStat(int statId) {
  (void)statId;
  return amount;
}

float UnitEnergy::GetMaxStat(int statId) {
  (void)statId;
  return maxAmount;
}

}  // namespace tc
