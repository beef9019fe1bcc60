#pragma once
// A compact upgrade row of one shop item: its stat lines, level, price and a buy button.
#include <vector>

#include "engine/core/component.h"

namespace tc {

class Text;
class Button;
class SceneObject;
class ShopItem;
class ShopItemStatus;

/// Buying here raises the row's item one level ("Lv: 2/5"); at the top it reads "Max Level".
class ShopItemViewShort : public Component {
  TC_COMPONENT(ShopItemViewShort, Component)
  std::vector<Ref<ShopItemStatus>> stats;
  Ref<Text> levelText;
  Ref<Button> buyButton;
  Ref<Text> priceText;
  Ref<SceneObject> creditIcon;
  Ref<ShopItem> item;

  template <class D>
  static void Describe(D& d) {
    d.Field("stats", &ShopItemViewShort::stats);
    d.Field("levelText", &ShopItemViewShort::levelText);
    d.Field("buyButton", &ShopItemViewShort::buyButton);
    d.Field("priceText", &ShopItemViewShort::priceText);
    d.Field("creditIcon", &ShopItemViewShort::creditIcon);
    d.Field("item", &ShopItemViewShort::item);
    d.Method("Setup", &ShopItemViewShort::Setup);
    d.Method("Refresh", &ShopItemViewShort::Refresh);
    d.Method("BuyItem", &ShopItemViewShort::BuyItem);
    d.Method("EquipItem", &ShopItemViewShort::EquipItem);
  }

  /// Sets the item up, then the row.
  void FirstFrame() override;
  /// Shows the row's item as it stands.
  void Setup();
  /// Setup(), keeping the row shown or hidden as it was.
  void Refresh();
  /// Buys one level; the success feedback plays when it worked.
  void BuyItem();
  /// Equips the row's item.
  void EquipItem();

  /// The level line: "Lv: " + the first stat line's level + "/" + the item's top level; a
  /// locked item reads "Locked".
  static std::string LevelText(const ShopItem& item);

  static constexpr const char* kMaxLevel = "Max Level";
  static constexpr const char* kLocked = "Locked";
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/shop/shop_item.h"
#include "game/shop/shop_item_status.h"
