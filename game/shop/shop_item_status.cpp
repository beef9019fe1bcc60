#include "game/shop/shop_item_status.h"

#include <cmath>

#include <fmt/format.h>

namespace tc {

TC_REGISTER_COMPONENT(ShopItemStatus);

std::string ShopItemStatus::Number(float value) {
  // Stat values are small tuning numbers; six significant digits hide the float's rounding
  // (0.5 + 0.2 x 3 reads 1.1) and -0 reads 0.
  if (value == 0) value = 0.0f;
  return fmt::format("{:g}", value);
}

std::string ShopItemStatus::AmountText(const ItemStat& stat) {
  // A line that is all ability and no number (a special move) shows its name alone.
  if (stat.baseStat == 0 && stat.statPerLevel == 0) return {};
  if (stat.level < 0) return Number(stat.baseStat) + " " + stat.statUnit;
  std::string text = Number(stat.baseStat + stat.statPerLevel * static_cast<float>(stat.level)) + " " + stat.statUnit;
  if (stat.level < stat.maxLevel) text += " (+" + Number(stat.statPerLevel) + ")";
  return text;
}

void ShopItemStatus::Setup(const ItemStat& stat) {
  if (Image* icon = statIcon.Get()) icon->sprite = stat.icon;
  if (Text* name = statName.Get()) name->SetText(stat.name);
  statLevel = stat.level;
  statMaxLevel = stat.maxLevel;
  statCodeName = stat.codeName;
  if (Text* amount = statAmount.Get()) amount->SetText(AmountText(stat));
}

float ShopItemStatus::GetStat(int statId) {
  (void)statId;
  return static_cast<float>(statLevel);
}

float ShopItemStatus::GetMaxStat(int statId) {
  (void)statId;
  return static_cast<float>(statMaxLevel);
}

}  // namespace tc
