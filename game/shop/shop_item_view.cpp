/*
 * Draws one shop item in detail and turns the view's buttons into purchases and equips. Setup
 * copies what the item already holds and remembers the item; Refresh, BuyItem and EquipItem then
 * act on that remembered item and do nothing while there is none. Levels and prices are not worked
 * out here, so the item must have been set up from the save store beforehand. Choices go to the
 * item's servant when it has one, else to the live shop master.
 */
#include "game/shop/shop_item_view.h"

#include "engine/core/log.h"
#include "game/shop/shop_master.h"
#include "game/shop/sub_shop_servant.h"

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
  // The shorter list sets the limit: with four lines and three rows, the fourth line is not drawn.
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
  // Opposite condition to the equip button, so an owned item is never offered for sale here.
  Show(buy, item.itemLocked);

  // A fighter's part that is won on the ladder has no price: the view says where it comes from.
  if (const SubShopServant* screen = item.servant.Get(); screen && item.itemLocked && !screen->sellsLockedParts) {
    if (Text* t = unlockText.Get()) t->SetText(screen->LockedHint(data));
    if (Text* t = priceText.Get()) t->SetText("");
    if (SceneObject* c = creditIcon.Get()) c->SetActive(false);
    // Takes back the Show above, leaving such a part with neither button. The return keeps the
    // steps below from switching the credit icon on again.
    Show(buy, false);
    return;
  }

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
  // Setup opens the view, so the earlier state is noted first and put back; otherwise each reload
  // by the shop master would pop a closed view open.
  const bool wasOpen = object().activeSelf();
  Setup(*item);
  object().SetActive(wasOpen);
}

// A fighter's part goes to its shop screen, which redraws the fighter; anything else to the
// runner's shop master.
void ShopItemView::BuyItem() {
  ShopItem* item = displayedItem.Get();
  if (!item || !item->itemData) return;
  if (SubShopServant* screen = item->servant.Get()) {
    // A failed purchase leaves the view open and the equipped item unchanged; a successful one
    // closes it through EquipItem.
    if (screen->BuyItem(item->itemData->upgradeName, item->itemPrice)) EquipItem();
    return;
  }
  ShopMaster* master = ShopMaster::instance.Get();
  if (master && master->BuyItem(item->itemData->upgradeName, item->itemPrice)) EquipItem();
}

void ShopItemView::EquipItem() {
  ShopItem* item = displayedItem.Get();
  if (!item || !item->itemData) return;
  if (SubShopServant* screen = item->servant.Get()) {
    screen->EquipItem(item->itemData->type, item->itemData->upgradeName);
  } else {
    ShopMaster* master = ShopMaster::instance.Get();
    if (!master) return;
    master->EquipItem(item->itemData->type, item->itemData->upgradeName);
  }
  object().SetActive(false);
}

void ShopItemView::Close() { object().SetActive(false); }

}  // namespace tc
