#pragma once
// The detail view of one shop item, with its unlock and equip buttons.
#include <vector>

#include "engine/core/component.h"

namespace tc {

class Image;
class Text;
class Button;
class SceneObject;
class ShopItem;
class ShopItemStatus;

/// Shows an item's icon, name, ability, description and stat lines. A locked item offers
/// "Unlock" (buy, then equip at once); a bought one "Equip", or reads "Equipped".
class ShopItemView : public Component {
  TC_COMPONENT(ShopItemView, Component)
  Ref<Image> icon;
  Ref<Text> itemNameText;
  Ref<Text> itemAbilityText;
  Ref<Text> descText;
  std::vector<Ref<ShopItemStatus>> stats;  // row i shows stat line i
  Ref<Text> unlockText;
  Ref<Button> buyButton;
  Ref<Text> priceText;
  Ref<SceneObject> creditIcon;
  Ref<Button> equipButton;
  Ref<Text> equipText;
  Ref<ShopItem> displayedItem;

  template <class D>
  static void Describe(D& d) {
    d.Field("icon", &ShopItemView::icon);
    d.Field("itemNameText", &ShopItemView::itemNameText);
    d.Field("itemAbilityText", &ShopItemView::itemAbilityText);
    d.Field("descText", &ShopItemView::descText);
    d.Field("stats", &ShopItemView::stats);
    d.Field("unlockText", &ShopItemView::unlockText);
    d.Field("buyButton", &ShopItemView::buyButton);
    d.Field("priceText", &ShopItemView::priceText);
    d.Field("creditIcon", &ShopItemView::creditIcon);
    d.Field("equipButton", &ShopItemView::equipButton);
    d.Field("equipText", &ShopItemView::equipText);
    d.Field("displayedItem", &ShopItemView::displayedItem);
    d.Method("Refresh", &ShopItemView::Refresh);
    d.Method("BuyItem", &ShopItemView::BuyItem);
    d.Method("EquipItem", &ShopItemView::EquipItem);
    d.Method("Close", &ShopItemView::Close);
  }

  /// Shows `item` and opens the view.
  void Setup(ShopItem& item);
  /// Shows the current item again, keeping the view open or closed as it was.
  void Refresh();
  /// Buys the shown item and, when that worked, equips it.
  void BuyItem();
  /// Equips the shown item and closes the view.
  void EquipItem();
  /// Closes the view (its close button).
  void Close();

  static constexpr const char* kUnlock = "Unlock";
  static constexpr const char* kUpgrade = "Upgrade";
  static constexpr const char* kMaxLevel = "Max Level";
  static constexpr const char* kEquipped = "Equipped";
  static constexpr const char* kEquip = "Equip";
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shop/shop_item.h"
#include "game/shop/shop_item_status.h"
