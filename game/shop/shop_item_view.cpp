#include "game/shop/shop_item_view.h"

#include "engine/core/log.h"
#include "game/shop/shop_master.h"

namespace tc {

TC_REGISTER_COMPONENT(ShopItemView);

namespace {

void Show(Component* c, bool on) {
  if (c) c->object().SetActive(on);
}

}  // namespace

void ShopItemView::Setup(ShopItem& item) {
  object().SetActive(true);
  displayedItem = &item;
  const UpgradeData* data = item.itemData.Get();
  if (!data) return;
  if (Image* i = icon.Get()) i->sprite = data->itemIcon;
  if (Text* t = itemNameText.Get()) t->SetText(data->itemName);
  if (Text* t = itemAbilityText.Get()) t->SetText(data->itemAbility);
  if (Text* t = descText.Get()) t->SetText(data->desc);

  // Rows pair with lines by index: a hidden line leaves its row empty rather than moving up.
  for (const Ref<ShopItemStatus>& row : stats) Show(row.Get(), false);
  for (size_t i = 0; i < item.stats.size() && i < stats.size(); ++i) {
    ShopItemStatus* row = stats[i].Get();
    if (!row || !item.stats[i].showStat) continue;
    Show(row, true);
    row->Setup(item.stats[i]);
  }

  Button* equip = equipButton.Get();
  Show(equip, !item.itemLocked);
  if (equip && !item.itemLocked) {
    equip->SetInteractable(!item.isEquipped);
    if (Text* t = equipText.Get()) t->SetText(item.isEquipped ? kEquipped : kEquip);
  }

  Button* buy = buyButton.Get();
  if (Text* t = unlockText.Get()) t->SetText(item.itemLocked ? kUnlock : kUpgrade);
  if (Text* t = priceText.Get()) t->SetText(std::to_string(item.itemPrice));
  Show(buy, item.itemLocked);

  if (item.isMaxLevel) {
    if (Text* t = priceText.Get()) t->SetText(kMaxLevel);
    if (SceneObject* c = creditIcon.Get()) c->SetActive(false);
    if (buy) buy->SetInteractable(false);
  } else {
    if (SceneObject* c = creditIcon.Get()) c->SetActive(true);
    if (buy) buy->SetInteractable(true);
  }
}

void ShopItemView::Refresh() {
  ShopItem* item = displayedItem.Get();
  if (!item) return;
  const bool wasOpen = object().activeSelf();
  Setup(*item);
  object().SetActive(wasOpen);
}

void ShopItemView::BuyItem() {
  ShopItem* item = displayedItem.Get();
  ShopMaster* master = ShopMaster::instance.Get();
  if (!item || !item->itemData || !master) return;
  if (master->BuyItem(item->itemData->upgradeName, item->itemPrice)) EquipItem();
}

void ShopItemView::EquipItem() {
  ShopItem* item = displayedItem.Get();
  ShopMaster* master = ShopMaster::instance.Get();
  if (!item || !item->itemData || !master) return;
  master->EquipItem(item->itemData->type, item->itemData->upgradeName);
  object().SetActive(false);
}

void ShopItemView::Close() { object().SetActive(false); }

}  // namespace tc
