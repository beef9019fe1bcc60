#pragma once
// The catalogue: every item the player can buy or equip, and the skin atlases, by name.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "game/catalog/upgrade_data.h"

namespace tc {

class Sprite;

/// Persistent singleton holding the catalogue; read-only while the game runs.
class DataStorageSentinel : public Component {
  TC_COMPONENT(DataStorageSentinel, Component)
  /// The whole catalogue, in editor order; the first of a repeated name wins every look-up.
  std::vector<AssetRef<UpgradeData>> upgrades;
  /// Names of the skin atlases (content/art/<name>.json) that part sprites come from.
  std::vector<std::string> atlases;

  /// The live catalogue.
  static Ref<DataStorageSentinel> instance;

  template <class D>
  static void Describe(D& d) {
    d.Field("upgrades", &DataStorageSentinel::upgrades);
    d.Field("atlases", &DataStorageSentinel::atlases);
  }

  /// Takes `instance` and survives scene loads, or removes a later copy's object.
  void Created() override;
  void Destroyed() override;

  /// The item named `upgradeName` (exact), or null with an error logged.
  UpgradeData* GetUpgrade(std::string_view upgradeName) const;
  /// The item's sprite-set name, or "" with an error logged.
  std::string GetSpriteName(std::string_view upgradeName) const;
  /// Credits for buying level `itemLevel` of the item, or -1 with an error logged.
  int GetPrice(std::string_view upgradeName, int itemLevel) const;
  /// The sprite `dinoName`_`partName` of the atlas `atlasName`; null when the atlas is not in
  /// `atlases` (an error) or lacks that sprite (silently).
  Sprite* GetSprite(std::string_view atlasName, std::string_view dinoName, std::string_view partName) const;

 private:
  UpgradeData* Find(std::string_view upgradeName) const;
};

}  // namespace tc
