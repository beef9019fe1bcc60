#include "game/catalog/upgrade_data.h"

namespace tc {

TC_REGISTER_DATA_ASSET(UpgradeData);

int UpgradeData::PriceAt(int itemLevel) const {
  // A negative level is not in the list; the formula answers it rather than reading before it.
  if (itemLevel >= 0 && static_cast<size_t>(itemLevel) < upgradePrices.size())
    return upgradePrices[static_cast<size_t>(itemLevel)];
  return upgradeBasePrice + itemLevel * upgradeIncrement;
}

}  // namespace tc
