/*
 * Assembles a fighter in one pass: Setup installs a fresh clip override set, dresses the
 * renderers, resets the statistics and then walks the stat lines of the chosen parts. Plain
 * statistics go through the shared ApplyStatLine, while skill and jump lines are handled here. The
 * part list and sprite names must be filled before Setup runs, since it only reads them.
 */
#include "game/build/hero_upgrader.h"

#include "engine/core/log.h"
#include "game/catalog/data_storage_sentinel.h"
#include "game/save/data_save_sentinel.h"

namespace tc {

TC_REGISTER_COMPONENT(HeroUpgrader);

namespace {
// A fighter starts the duel without energy, an energy-regen line adds its own value only, and
// a speed line is a percentage of the base speed.
constexpr StatLineRules kFighterRules{false, false, true};
// Parts are bought once for the arena: every line counts at level 1, whatever the store says.
constexpr int kPartLevel = 1;
}  // namespace

const AlternateActions* SkillUpgrades::FindActionSet(std::string_view setName) const {
  for (const AlternateActions& set : altActions)
    if (set.actionSetName == setName) return &set;
  return nullptr;
}

// Empty references and other kinds of action fail the cast and are left out, so callers may
// dereference each pointer returned. The pointers are borrowed from baseActions.
std::vector<ActionMeleeAttack*> SkillUpgrades::GetMeleeAttacks() const {
  std::vector<ActionMeleeAttack*> out;
  for (const Ref<SkillAction>& a : baseActions)
    if (auto* melee = dynamic_cast<ActionMeleeAttack*>(a.Get())) out.push_back(melee);
  return out;
}

void HeroUpgrader::Setup() {
  // Runs even with setupAll off, and before any part, because ApplyAltSkill edits this same set
  // and a later rebuild would drop its clips.
  BuildClipOverrides(anim.Get(), baseOverride.Get(), animatorOverride, animOverrides);
  if (!setupAll) return;
  if (setupSprites) DressAll();
  if (!setupStats) return;
  const HeroStatTargets targets{player.Get(), energy.Get(), healthRegen.Get(), energyRegen.Get(), move.Get()};
  // Filled by position, so the order must follow the fields of HeroBaseValues.
  const HeroBaseValues base{baseHp,        baseHpRegen, baseArmor,     baseEnergy,  baseEnergyRegen,
                            baseSpeed,     baseJumpPower, baseJumpCount, baseJumpCost};
  // Has to precede the part loop: jump_count adds to jumpMaxCount, which would otherwise grow with
  // each Setup.
  ResetHeroStats(targets, base, kFighterRules);
  if (FighterAI* brain = ai.Get()) brain->SetLevel(aiLevel);
  DataSaveSentinel* store = DataSaveSentinel::instance.Get();
  for (const AssetRef<UpgradeData>& ref : upgrades) {
    const UpgradeData* item = ref.Get();
    if (!item) continue;  // the catalogue has reported a missing part
    // Only the presence of an entry counts, not its level; without a store the check is skipped
    // and the part applies.
    if (store && !store->upgradesD.count(item->upgradeName)) {
      Log::Warning("HeroUpgrader on {}: part '{}' has no entry in the save store's upgrade levels; it adds nothing",
                   object().Path(), item->upgradeName);
      continue;
    }
    for (const UpgradeStatAmount& line : item->stats) {
      const float v = line.ValueAt(kPartLevel);
      if (ApplyStatLine(targets, line.stat, v, base, kFighterRules)) continue;
      switch (line.stat) {
        case UpgradeStat::BasicSkill: ApplyBasicSkill(line.specialName, v); break;
        case UpgradeStat::AltSkill: ApplyAltSkill(line.specialName); break;
        case UpgradeStat::Special:
          // Truncated toward zero: 1.9 extra jumps is one.
          if (line.specialName == "jump_count")
            if (Movement* m = move.Get()) m->jumpMaxCount += static_cast<int>(v);
          break;
        default: break;
      }
    }
  }
}

void HeroUpgrader::DressAll() {
  DataStorageSentinel* catalogue = DataStorageSentinel::instance.Get();
  if (!catalogue) {
    Log::Error("HeroUpgrader on {}: no catalogue; the pieces keep their sprites", object().Path());
    return;
  }
  DressPieces(headSprites, *catalogue, atlasName, headName, nullptr);
  DressPieces(bodySprites, *catalogue, atlasName, bodyName, nullptr);
  DressPieces(armsSprites, *catalogue, atlasName, armsName, nullptr);
  DressPieces(legsSprites, *catalogue, atlasName, legsName, nullptr);
}

// Sets the damage rather than adding to it, so lines of 12 and then 15 leave 15. Only the first
// entry with this name is changed, and an unknown name does nothing.
void HeroUpgrader::ApplyBasicSkill(std::string_view skillName, float damage) {
  for (SkillUpgrades& entry : upgradeableSkills) {
    if (entry.skillName != skillName) continue;
    for (ActionMeleeAttack* melee : entry.GetMeleeAttacks()) melee->damage.damage = damage;
    return;
  }
}

// Goes on after a match, so each skill entry that owns a set of this name is switched.
void HeroUpgrader::ApplyAltSkill(std::string_view setName) {
  for (SkillUpgrades& entry : upgradeableSkills) {
    const AlternateActions* set = entry.FindActionSet(setName);
    if (!set) continue;
    if (Skill* skill = entry.baseSkill.Get()) {
      skill->actions.clear();
      for (const Ref<SkillAction>& a : set->actions) skill->actions.push_back(a);
    }
    if (set->altAnim)
      SetClipOverride(anim.Get(), animatorOverride, animOverrides, entry.animSlot, set->altAnim.Get());
    // The brain learns the new set's reach and weight, so a thrown special is used from afar.
    if (FighterAI* brain = ai.Get())
      for (AISkillBlock& block : brain->skills)
        if (block.skill.Get() == entry.baseSkill.Get()) {
          // Range and weight are judged separately: a set with range 6 and weight 0 changes the
          // reach and keeps the weight.
          if (set->skillRange > 0) block.range = set->skillRange;
          if (set->skillWeight > 0) block.weight = set->skillWeight;
        }
  }
}

}  // namespace tc
