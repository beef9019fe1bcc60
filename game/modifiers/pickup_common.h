#pragma once
// What every pickup does when it is collected: the floating message and the effect.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/content.h"

namespace tc {

class UnitBase;

/// An amount as pickups show it: a whole number without a decimal point, otherwise a decimal
/// without trailing zeros (80 -> "80", 12.5 -> "12.5").
std::string FormatAmount(float amount);

/// Shows `text` floating up from the pickup in `color` (when the scene shows messages) and
/// spawns `effect` at the pickup, unrotated, when set.
void ShowCollected(const Component& pickup, std::string_view text, Color color,
                   const AssetRef<ObjectTemplate>& effect);

/// Kills the pickup's own unit, unless it is already dead, so its death modifiers remove it.
void UsePickupUnit(const Component& pickup);

}  // namespace tc
