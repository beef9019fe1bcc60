#pragma once
// The configured entries of the save store, kept as one data asset (content/data/save_store.json).
#include <vector>

#include "engine/data/data_asset.h"
#include "game/save/named_data.h"

namespace tc {

/// Which currencies, equip slots, upgrades and best values the save store keeps, with the values
/// a first launch starts from. Every name is a settings-store key, so no name may repeat.
class SaveStoreLists : public DataAsset {
  TC_DATA_ASSET(SaveStoreLists, DataAsset)
  std::vector<IntNamedData> currencies;
  std::vector<StringNamedData> equippedItems;
  std::vector<IntNamedData> upgrades;
  std::vector<IntNamedData> highs;

  template <class D>
  static void Describe(D& d) {
    d.Field("currencies", &SaveStoreLists::currencies);
    d.Field("equippedItems", &SaveStoreLists::equippedItems);
    d.Field("upgrades", &SaveStoreLists::upgrades);
    d.Field("highs", &SaveStoreLists::highs);
  }
};

}  // namespace tc
