#pragma once
// What one stat line of a catalogue item changes on the hero.
#include "engine/core/serialize.h"

namespace tc {

/// The kind of a stat line; the hero builders decide how each kind is applied.
enum class UpgradeStat {
  Health = 0,
  Energy = 1,
  HealthRegen = 2,
  EnergyRegen = 3,
  Armor = 4,
  Lifesteal = 5,
  Speed = 6,
  BasicSkill = 7,
  AltSkill = 8,
  Special = 9,
};
TC_ENUM(UpgradeStat, Health, Energy, HealthRegen, EnergyRegen, Armor, Lifesteal, Speed, BasicSkill, AltSkill,
        Special)

}  // namespace tc
