#pragma once
// One stat line of a catalogue item: what it changes and how much at each level.
#include <string>

#include "engine/core/assets.h"
#include "engine/core/reflect.h"
#include "engine/render/sprite.h"
#include "game/catalog/upgrade_stat.h"

namespace tc {

/// A stat line of an `UpgradeData`: value at level L is `baseAmount` + `upgradeAmount` × L.
struct UpgradeStatAmount {
  TC_RECORD(UpgradeStatAmount)
  std::string name;
  AssetRef<Sprite> icon;
  int level = 0;     // shown for a line that does not grow with the item's level
  int maxLevel = 0;  // shown as the line's top level
  int price = 0;     // carried in the data; nothing reads it
  UpgradeStat stat = UpgradeStat::Health;
  std::string specialName;  // for Special lines: which special effect
  float baseAmount = 0;     // value at level 0, in the stat's own unit
  float upgradeAmount = 0;  // added per level
  std::string statUnit;     // text shown after the value
  bool showStat = true;

  /// The line's value at item level `itemLevel`, in floating point.
  float ValueAt(int itemLevel) const { return baseAmount + upgradeAmount * static_cast<float>(itemLevel); }

  template <class D>
  static void Describe(D& d) {
    d.Field("name", &UpgradeStatAmount::name);
    d.Field("icon", &UpgradeStatAmount::icon);
    d.Field("level", &UpgradeStatAmount::level);
    d.Field("maxLevel", &UpgradeStatAmount::maxLevel);
    d.Field("price", &UpgradeStatAmount::price);
    d.Field("stat", &UpgradeStatAmount::stat);
    d.Field("specialName", &UpgradeStatAmount::specialName);
    d.Field("baseAmount", &UpgradeStatAmount::baseAmount);
    d.Field("upgradeAmount", &UpgradeStatAmount::upgradeAmount);
    d.Field("statUnit", &UpgradeStatAmount::statUnit);
    d.Field("showStat", &UpgradeStatAmount::showStat);
  }
};

}  // namespace tc
