#include "game/shop/shop_item.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/catalog/data_storage_sentinel.h"
#include "game/save/data_save_sentinel.h"
#include "game/shop/shop_master.h"
#include "game/shop/sub_shop_servant.h"

namespace tc {

TC_REGISTER_COMPONENT(ShopItem);

void ShopItem::Setup() {
  const UpgradeData* data = itemData.Get();
  if (!data) {
    Log::ErrorOnce("shop-item-data:" + object().Path(), fmt::format("ShopItem on {} has no item", object().Path()));
    return;
  }
  DataSaveSentinel* store = DataSaveSentinel::instance.Get();
  const IntNamedData* record = nullptr;
  const StringNamedData* slot = nullptr;
  if (store) {
    if (auto it = store->upgradesD.find(data->upgradeName); it != store->upgradesD.end()) record = it->second;
    if (auto it = store->equippedD.find(data->type); it != store->equippedD.end()) slot = it->second;
  }
  // Every configured item needs a level record; without one it reads as locked and can never
  // be bought, which the content check would have reported.
  if (!record)
    Log::ErrorOnce("shop-item-record:" + data->upgradeName,
                   fmt::format("ShopItem: the save store has no level for '{}'", data->upgradeName));
  // An item without a slot (a plain upgrade such as "mainhp") is bought, never equipped.
  if (!slot && !data->type.empty())
    Log::ErrorOnce("shop-item-slot:" + data->type,
                   fmt::format("ShopItem: the save store has no slot '{}' for '{}'", data->type, data->upgradeName));

  const int level = record ? record->data : -1;
  const int limit = record ? record->dataLimit : 0;

  stats.clear();
  for (const UpgradeStatAmount& a : data->stats) {
    // Only a line that grows with the item carries its name and shows the saved level.
    const bool grows = a.upgradeAmount > 0;
    stats.emplace_back(a.name, grows ? data->upgradeName : std::string(), a.icon, grows ? level : a.level, a.maxLevel,
                       a.baseAmount, a.upgradeAmount, a.statUnit, a.showStat);
  }

  itemLocked = level == -1;
  if (record && level < limit) {
    if (DataStorageSentinel* catalogue = DataStorageSentinel::instance.Get())
      itemPrice = catalogue->GetPrice(data->upgradeName, level + 1);
    else
      itemPrice = data->PriceAt(level + 1);
  }
  isMaxLevel = record && level >= limit;
  itemLevel = static_cast<float>(level);
  itemMaxLevel = static_cast<float>(limit);
  isEquipped = slot && slot->data == data->upgradeName;
  itemType = data->type;
  upgradeName = data->upgradeName;

  if (Image* icon = itemIcon.Get()) icon->sprite = data->itemIcon;
  if (Text* name = nameText.Get()) name->SetText(data->itemName);

  const char* status = kEquip;
  Color plate = unlockedColor;
  if (isEquipped) {
    status = kEquipped;
    plate = equippedColor;
  } else if (itemLocked) {
    // A fighter's part is won on the arena's ladder, not bought.
    const SubShopServant* screen = servant.Get();
    status = screen && !screen->sellsLockedParts ? kLocked : kUnlock;
    plate = lockedColor;
  }
  // A bought plain upgrade has nothing to equip, so nothing to say.
  if (!isEquipped && !itemLocked && data->type.empty()) status = "";
  if (Image* p = itemPlate.Get()) p->SetColor(plate);
  if (Text* t = statusText.Get()) t->SetText(status);
}

void ShopItem::Select() {
  if (SubShopServant* screen = servant.Get()) screen->EquipItem(*this);
  else if (ShopMaster* master = ShopMaster::instance.Get()) master->EquipItem(*this);
  else Log::ErrorOnce("shop-item-master", "ShopItem: there is no shop master to take the choice");
}

float ShopItem::GetStat(int statId) {
  (void)statId;
  return itemLevel;
}

float ShopItem::GetMaxStat(int statId) {
  (void)statId;
  return itemMaxLevel;
}

}  // namespace tc
