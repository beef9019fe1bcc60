#pragma once
// The steps both hero builders share: the runner hero's PlayerUpgrader and the arena fighters'
// and shop model's HeroUpgrader dress pieces, build clip overrides, reset statistics and apply
// stat lines the same way; the few rules in which they differ are named in StatLineRules.
#include <string_view>
#include <vector>

#include "engine/anim/clip_override_set.h"
#include "engine/core/handle.h"
#include "game/catalog/upgrade_stat.h"

namespace tc {

class Animator;
class SpriteRenderer;
class Sprite;
class DataStorageSentinel;
class UnitBase;
class UnitEnergy;
class HealthRegen;
class ResourceRegeneration;
class Movement;

/// A hero's statistics before any part.
struct HeroBaseValues {
  float hp = 0;
  float hpRegen = 0;      // hit points per second
  float armor = 0;
  float energy = 0;
  float energyRegen = 0;  // energy per second
  float speed = 0;        // world units per second
  float jumpPower = 0;
  int jumpCount = 1;
  float jumpCost = 0;
};

/// What the statistics live on; any may be missing.
struct HeroStatTargets {
  UnitBase* unit = nullptr;
  UnitEnergy* energy = nullptr;
  HealthRegen* healthRegen = nullptr;
  ResourceRegeneration* energyRegen = nullptr;
  Movement* move = nullptr;
};

/// Where the two builders read the same line differently.
struct StatLineRules {
  bool startWithFullEnergy = true;   // the runner starts full; a fighter starts empty
  bool energyRegenAddsBase = false;  // each runner energy-regen line brings the base rate again
  bool speedIsPercent = false;       // a fighter's speed line is a percentage of the base speed
};

/// Hit points, armour, energy, speed, jumps and regeneration back to `base`.
void ResetHeroStats(const HeroStatTargets& t, const HeroBaseValues& base, const StatLineRules& rules);
/// Applies a line that changes a statistic (Health, Energy, HealthRegen, EnergyRegen, Armor,
/// Speed) with value `v`; false for the other kinds, which each builder applies itself.
bool ApplyStatLine(const HeroStatTargets& t, UpgradeStat stat, float v, const HeroBaseValues& base,
                   const StatLineRules& rules);
/// Every renderer gets `set`_`piece` of `atlas`, piece being the renderer's object name, with
/// the pattern `motif` printed on it when there is one.
void DressPieces(const std::vector<Ref<SpriteRenderer>>& renderers, const DataStorageSentinel& catalogue,
                 std::string_view atlas, std::string_view set, Sprite* motif);
/// A fresh override set on top of the animator's controller, installed; `list` gets room for
/// `base`'s pairs and is filled from it (or from the controller's clips without a base).
void BuildClipOverrides(Animator* animator, const ClipOverrideSet* base, ClipOverrideSet& set, ClipOverrideList& list);
/// Sets the replacement of the base clip named `baseName` and installs the overrides again.
void SetClipOverride(Animator* animator, ClipOverrideSet& set, ClipOverrideList& list, std::string_view baseName,
                     AnimationClip* clip);

}  // namespace tc
