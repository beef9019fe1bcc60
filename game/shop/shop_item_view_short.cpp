/*
 * Draws a compact row for one shop item and buys further levels of it. Setup only reads the item's
 * fields, so whoever changes the save store must set up the item before the row. Purchases and
 * equips go to the item's servant when it has one, else to the live shop master.
 */
#include "game/shop/shop_item_view_short.h"

#include <fmt/format.h>

#include "game/shop/shop_master.h"
#include "game/shop/sub_shop_servant.h"

namespace tc {

TC_REGISTER_COMPONENT(ShopItemViewShort);

void ShopItemViewShort::FirstFrame() {
  // The item comes first because the row copies its level, price and stat lines.
  if (ShopItem* i = item.Get()) i->Setup();
  Setup();
}

std::string ShopItemViewShort::LevelText(const ShopItem& item) {
  if (item.itemLocked) return kLocked;
  // With a first stat line at level 2 and an upgradeMaxLevel of 5 this gives "Lv: 2/5". Without
  // stat lines the item's own level is used, cut to a whole number; without item data the top
  // comes from itemMaxLevel.
  const int shown = item.stats.empty() ? static_cast<int>(item.itemLevel) : item.stats[0].level;
  const int top = item.itemData ? item.itemData->upgradeMaxLevel : static_cast<int>(item.itemMaxLevel);
  return fmt::format("Lv: {}/{}", shown, top);
}

void ShopItemViewShort::Setup() {
  ShopItem* shown = item.Get();
  if (!shown) return;
  // Unlike the detail view, a row shows every line, hidden or not.
  for (const Ref<ShopItemStatus>& row : stats)
    if (ShopItemStatus* r = row.Get()) r->object().SetActive(false);
  for (size_t i = 0; i < shown->stats.size() && i < stats.size(); ++i) {
    ShopItemStatus* row = stats[i].Get();
    if (!row) continue;
    row->object().SetActive(true);
    row->Setup(shown->stats[i]);
  }
  if (Text* t = levelText.Get()) t->SetText(LevelText(*shown));
  if (Text* t = priceText.Get()) t->SetText(shown->isMaxLevel ? std::string(kMaxLevel) : std::to_string(shown->itemPrice));
  if (SceneObject* c = creditIcon.Get()) c->SetActive(!shown->isMaxLevel);
  // A locked item is unlocked from its entry, which also equips it; its row only upgrades.
  if (Button* b = buyButton.Get()) b->SetInteractable(!shown->isMaxLevel && !shown->itemLocked);
}

void ShopItemViewShort::Refresh() {
  const bool wasShown = object().activeSelf();
  Setup();
  object().SetActive(wasShown);
}

void ShopItemViewShort::BuyItem() {
  ShopItem* shown = item.Get();
  if (!shown || !shown->itemData) return;
  if (SubShopServant* screen = shown->servant.Get()) {
    if (screen->BuyItem(shown->itemData->upgradeName, shown->itemPrice)) screen->SuccessEffect();
  } else {
    ShopMaster* master = ShopMaster::instance.Get();
    if (!master) return;
    // The master's BuyItem gives no success feedback itself, so it is played here. Unlike the
    // detail view, the row does not equip after buying.
    if (master->BuyItem(shown->itemData->upgradeName, shown->itemPrice)) master->SuccessEffect();
  }
  // Runs after a failed purchase too, and does not rely on the master listing this item or row in
  // its own reload.
  shown->Setup();
  Setup();
}

void ShopItemViewShort::EquipItem() {
  ShopItem* shown = item.Get();
  if (!shown || !shown->itemData) return;
  if (SubShopServant* screen = shown->servant.Get()) {
    screen->EquipItem(shown->itemData->type, shown->itemData->upgradeName);
    return;
  }
  if (ShopMaster* master = ShopMaster::instance.Get())
    master->EquipItem(shown->itemData->type, shown->itemData->upgradeName);
}

}  // namespace tc
