#pragma once
// One stat line inside a shop view.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "game/catalog/item_stat.h"
#include "game/units/linkable_stat.h"

namespace tc {

class Text;
class Image;

/// Shows a stat line: its icon, name and value, with the gain of the next level while there is
/// one ("120 hp (+10)"). As a stat it answers the line's level.
class ShopItemStatus : public Component, public LinkableStat {
  TC_COMPONENT(ShopItemStatus, Component)
  Ref<Image> statIcon;
  Ref<Text> statName;
  Ref<Text> statAmount;
  std::string statCodeName;  // copied from the line
  int32_t statLevel = 0;
  int32_t statMaxLevel = 0;

  template <class D>
  static void Describe(D& d) {
    d.Field("statIcon", &ShopItemStatus::statIcon);
    d.Field("statName", &ShopItemStatus::statName);
    d.Field("statAmount", &ShopItemStatus::statAmount);
    d.Field("statCodeName", &ShopItemStatus::statCodeName);
    d.Field("statLevel", &ShopItemStatus::statLevel);
    d.Field("statMaxLevel", &ShopItemStatus::statMaxLevel);
    d.Method("BuyItem", &ShopItemStatus::BuyItem);
  }

  void Setup(const ItemStat& stat);
  /// Does nothing; a row's button may be bound to it.
  void BuyItem() {}

  float GetStat(int statId) override;
  float GetMaxStat(int statId) override;

  /// The value text of a line: value at its level and unit, the next level's gain while below
  /// the top, only the base for a locked item (level below 0).
  static std::string AmountText(const ItemStat& stat);
  /// A number in plain decimal form, without trailing zeros (12, 0.25, 1.1).
  static std::string Number(float value);
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/ui/image.h"
#include "engine/ui/text.h"
