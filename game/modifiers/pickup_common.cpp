/*
 * Holds the steps pickups share once collected: formatting the amount, showing text and effect at
 * the pickup, and killing its unit.
 */
#include "game/modifiers/pickup_common.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "game/hud/floating_message_sentinel.h"
#include "game/units/unit_base.h"

namespace tc {

std::string FormatAmount(float amount) {
  // The size bound keeps the cast within what `long long` can hold.
  if (std::nearbyint(amount) == amount && std::fabs(amount) < 1e9f)
    return fmt::format("{}", static_cast<long long>(amount));
  std::string s = fmt::format("{:.4f}", amount);
  // 12.5 goes from "12.5000" to "12.5"; 0.00001 goes from "0.0000" to "0.", and the next line
  // drops the point.
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

void ShowCollected(const Component& pickup, std::string_view text, Color color,
                   const AssetRef<ObjectTemplate>& effect) {
  const Vec3 at = pickup.object().position();
  if (FloatingMessageSentinel* messages = FloatingMessageSentinel::Instance())
    messages->DisplayMessage(at.xy(), text, color);
  if (effect) Instantiate(effect, at);
}

void UsePickupUnit(const Component& pickup) {
  if (UnitBase* own = pickup.GetComponent<UnitBase>(); own && !own->isDead) own->Die();
}

}  // namespace tc
