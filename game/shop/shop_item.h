#pragma once
// One purchasable catalogue entry of the shop, worked out from the save store.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/catalog/item_stat.h"
#include "game/catalog/upgrade_data.h"
#include "game/units/linkable_stat.h"

namespace tc {

class Text;
class Image;
class SubShopServant;

/// An item entry: `Setup` reads the item's level and slot from the save store and works out
/// whether it is locked, equipped or at its top level, what its next level costs and its stat
/// lines; the entry's plate and status text show the state. As a stat it answers its level.
class ShopItem : public Component, public LinkableStat {
  TC_COMPONENT(ShopItem, Component)
  AssetRef<UpgradeData> itemData;
  std::string itemType;     // the equip slot, copied from the item
  std::string upgradeName;  // the save-store key, copied from the item
  std::vector<ItemStat> stats;
  bool itemLocked = false;
  int32_t itemPrice = 0;  // credits for the next level
  float itemLevel = 0;
  float itemMaxLevel = 0;
  bool isEquipped = false;
  bool isMaxLevel = false;
  Ref<Text> statusText;  // may be empty
  Ref<Image> itemIcon;   // may be empty
  Ref<Image> itemPlate;  // may be empty
  Color equippedColor{0.35f, 0.8f, 0.4f, 1};
  Color unlockedColor{0.3f, 0.55f, 0.9f, 1};
  Color lockedColor{0.4f, 0.4f, 0.45f, 1};
  Ref<Text> nameText;  // may be empty: shows the item's display name
  /// The fighter's shop screen this entry belongs to; empty: the runner's shop master. The
  /// entry and the views showing it send their choices there.
  Ref<SubShopServant> servant;

  template <class D>
  static void Describe(D& d) {
    d.Field("itemData", &ShopItem::itemData);
    d.Field("itemType", &ShopItem::itemType);
    d.Field("upgradeName", &ShopItem::upgradeName);
    d.Field("itemLocked", &ShopItem::itemLocked);
    d.Field("itemPrice", &ShopItem::itemPrice);
    d.Field("itemLevel", &ShopItem::itemLevel);
    d.Field("itemMaxLevel", &ShopItem::itemMaxLevel);
    d.Field("isEquipped", &ShopItem::isEquipped);
    d.Field("isMaxLevel", &ShopItem::isMaxLevel);
    d.Field("statusText", &ShopItem::statusText);
    d.Field("itemIcon", &ShopItem::itemIcon);
    d.Field("itemPlate", &ShopItem::itemPlate);
    d.Field("equippedColor", &ShopItem::equippedColor);
    d.Field("unlockedColor", &ShopItem::unlockedColor);
    d.Field("lockedColor", &ShopItem::lockedColor);
    d.Field("nameText", &ShopItem::nameText);
    d.Field("servant", &ShopItem::servant);
    d.Method("Setup", &ShopItem::Setup);
    d.Method("Select", &ShopItem::Select);
  }

  /// Rebuilds the entry from the save store. An item without a level or slot record in the
  /// store is reported once and shown locked.
  void Setup();
  /// Bound to the entry's button: hands the entry to its screen (the servant, else the live
  /// shop master).
  void Select();

  float GetStat(int statId) override;
  float GetMaxStat(int statId) override;

  static constexpr const char* kEquipped = "Equipped";
  static constexpr const char* kUnlock = "Unlock";
  static constexpr const char* kLocked = "Locked";
  static constexpr const char* kEquip = "Equip";
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shop/sub_shop_servant.h"
