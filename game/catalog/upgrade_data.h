#pragma once
// A catalogue item: a hero part, a skin, a pattern or a plain upgrade, with its prices and stats.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/data/data_asset.h"
#include "engine/render/sprite.h"
#include "game/catalog/upgrade_stat_amount.h"

namespace tc {

/// One thing the player can buy or equip, keyed by `upgradeName` (also its save-store key).
class UpgradeData : public DataAsset {
  TC_DATA_ASSET(UpgradeData, DataAsset)
  std::string upgradeName;
  AssetRef<Sprite> itemIcon;
  std::string spriteName;  // prefix of the part's sprite names in a skin atlas
  std::string type;        // equip slot: "head", "body", "arms", "legs", "atlas", "pattern"
  std::string itemName;
  std::string itemAbility;
  std::string desc;
  int upgradeMaxLevel = 0;
  std::vector<int> upgradePrices;  // credits for each level, by index
  int upgradeBasePrice = 0;        // credits; formula base past the list
  int upgradeIncrement = 0;        // credits added per level past the list
  std::vector<UpgradeStatAmount> stats;

  /// Credits for buying level `itemLevel`: the list entry, or base + level × increment past it.
  int PriceAt(int itemLevel) const;

  template <class D>
  static void Describe(D& d) {
    d.Field("upgradeName", &UpgradeData::upgradeName);
    d.Field("itemIcon", &UpgradeData::itemIcon);
    d.Field("spriteName", &UpgradeData::spriteName);
    // A data file's "type" key names its class, so the slot is written as "slot".
    d.Field("slot", &UpgradeData::type);
    d.Field("itemName", &UpgradeData::itemName);
    d.Field("itemAbility", &UpgradeData::itemAbility);
    d.Field("desc", &UpgradeData::desc);
    d.Field("upgradeMaxLevel", &UpgradeData::upgradeMaxLevel);
    d.Field("upgradePrices", &UpgradeData::upgradePrices);
    d.Field("upgradeBasePrice", &UpgradeData::upgradeBasePrice);
    d.Field("upgradeIncrement", &UpgradeData::upgradeIncrement);
    d.Field("stats", &UpgradeData::stats);
  }
};

}  // namespace tc
