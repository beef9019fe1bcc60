/*
 * Steps for building a hero: set base stats, add upgrade lines, dress the sprites and override
 * animation clips. ResetHeroStats assigns while ApplyStatLine adds, so the reset has to come first
 * or it wipes the upgrades. Stat targets are optional, and a null one is skipped. The clip
 * functions share a set and a list that the caller keeps between calls.
 */
#include "game/build/hero_build_steps.h"

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/build/skin_pattern.h"
#include "game/catalog/data_storage_sentinel.h"
#include "game/units/health_regen.h"
#include "game/units/movement.h"
#include "game/units/resource_regeneration.h"
#include "game/units/unit_base.h"
#include "game/units/unit_energy.h"

namespace tc {

void ResetHeroStats(const HeroStatTargets& t, const HeroBaseValues& base, const StatLineRules& rules) {
  if (t.unit) {
    t.unit->hp = t.unit->maxHp = base.hp;
    t.unit->armor = base.armor;
  }
  if (t.energy) {
    t.energy->maxAmount = base.energy;
    t.energy->amount = rules.startWithFullEnergy ? base.energy : 0;
  }
  if (t.move) {
    t.move->maxSpd = base.speed;
    t.move->jumpPwr = base.jumpPower;
    t.move->jumpMaxCount = base.jumpCount;
    t.move->jumpCost = base.jumpCost;
  }
  if (t.healthRegen) t.healthRegen->regenRate = base.hpRegen;
  if (t.energyRegen) t.energyRegen->regenRate = base.energyRegen;
}

// Returns true for a stat handled here, even if its target is null, and false for those left to
// the caller.
bool ApplyStatLine(const HeroStatTargets& t, UpgradeStat stat, float v, const HeroBaseValues& base,
                   const StatLineRules& rules) {
  switch (stat) {
    case UpgradeStat::Health:
      if (t.unit) {
        t.unit->hp += v;
        t.unit->maxHp += v;
      }
      return true;
    case UpgradeStat::Energy:
      if (t.energy) {
        // Both values grow, so a hero reset to 0 of 100 has 20 of 120 after a line of 20.
        t.energy->amount += v;
        t.energy->maxAmount += v;
      }
      return true;
    case UpgradeStat::HealthRegen:
      if (t.healthRegen) t.healthRegen->regenRate += v;
      return true;
    case UpgradeStat::EnergyRegen:
      // With the rule on, each line adds the base again: a rate reset to 2 becomes 7 after a line
      // of 3.
      if (t.energyRegen) t.energyRegen->regenRate += (rules.energyRegenAddsBase ? base.energyRegen : 0) + v;
      return true;
    case UpgradeStat::Armor:
      if (t.unit) t.unit->armor += v;
      return true;
    case UpgradeStat::Speed:
      // The percentage is taken from the base speed, so lines don't compound: at base 5, two lines
      // of 20 add 1 each.
      if (t.move) t.move->maxSpd += rules.speedIsPercent ? base.speed * v / 100.0f : v;
      return true;
    case UpgradeStat::Lifesteal:
    case UpgradeStat::BasicSkill:
    case UpgradeStat::AltSkill:
    case UpgradeStat::Special:
      return false;
  }
  return false;
}

void DressPieces(const std::vector<Ref<SpriteRenderer>>& renderers, const DataStorageSentinel& catalogue,
                 std::string_view atlas, std::string_view set, Sprite* motif) {
  // The object's name is the lookup key, so renaming a piece changes which sprite is requested.
  for (const Ref<SpriteRenderer>& r : renderers)
    if (SpriteRenderer* renderer = r.Get())
      renderer->SetSprite(PatternedSprite(catalogue.GetSprite(atlas, set, renderer->object().name), motif));
}

void BuildClipOverrides(Animator* animator, const ClipOverrideSet* base, ClipOverrideSet& set, ClipOverrideList& list) {
  list = ClipOverrideList(base ? base->overrides.size() : 0);
  // Without an animator only the list is reset; the set keeps its previous contents.
  if (!animator) return;
  set = ClipOverrideSet(animator->runtimeController());
  if (base) base->GetOverrides(list);
  else set.GetOverrides(list);
  set.ApplyOverrides(list);
  animator->SetOverrides(set);
}

void SetClipOverride(Animator* animator, ClipOverrideSet& set, ClipOverrideList& list, std::string_view baseName,
                     AnimationClip* clip) {
  // The list is changed first and then applied whole, which carries along the overrides already in
  // it.
  list.Set(baseName, clip);
  set.ApplyOverrides(list);
  if (animator) animator->SetOverrides(set);
}

}  // namespace tc
