/*
 * Turns the saved equipment into a playable runner hero. Setup rebuilds the clip overrides,
 * dresses the pieces, resets the statistics and applies the equipped parts and the main hit-point
 * upgrade, each at its stored level. Statistic lines go through the shared ApplyStatLine, and
 * Special lines reach ApplySpecial, which rewires skills by name. The order matters: overrides
 * must exist before a special replaces a clip, and base values must be in place before lines add
 * to them.
 */
#include "game/build/player_upgrader.h"

#include "engine/core/log.h"
#include "game/build/skin_pattern.h"
#include "game/catalog/data_storage_sentinel.h"
#include "game/save/data_save_sentinel.h"

namespace tc {

TC_REGISTER_COMPONENT(PlayerUpgrader);

namespace {

// The equipment slots whose items dress and tune the hero, in the order their lines apply.
constexpr const char* kPartSlots[] = {"head", "body", "arms", "legs"};
// The main hit-point upgrade: bought, never equipped, applied after the parts.
constexpr const char* kMainHpUpgrade = "mainhp";
constexpr const char* kAtlasSlot = "atlas";
constexpr const char* kPatternSlot = "pattern";
// The runner starts with full energy, every energy-regen line brings the base rate once more with
// it, and a speed line adds its value itself.
constexpr StatLineRules kRunnerRules{true, true, false};

std::string Equipped(DataSaveSentinel* store, std::string_view slot) {
  if (!store) return {};
  auto it = store->equippedD.find(slot);
  return it == store->equippedD.end() ? std::string() : it->second->data;
}

// An upgrade without an entry counts as level 0, and Setup still applies its lines at that level.
int LevelOf(DataSaveSentinel* store, std::string_view upgradeName) {
  if (!store) return 0;
  auto it = store->upgradesD.find(upgradeName);
  return it == store->upgradesD.end() ? 0 : it->second->data;
}

// Accepts null, as SetIcon does, so ApplySpecial can pass references that the template left empty.
void SetEnergy(ConditionEnergy* condition, float required) {
  if (condition) condition->requiredEnergy = required;
}

void SetIcon(Skill* skill, const std::string& icon) {
  if (skill) skill->abilityIcon = icon;
}

}  // namespace

void PlayerUpgrader::Setup() {
  // Comes before the flags are read, so the overrides are installed even when setupAll is off.
  SetupAnimation();
  if (!setupAll) return;
  if (setupSprites) DressPieces();
  if (!setupStats) return;
  // Done before the catalogue is checked, so a hero without one is left at its base values.
  ResetStats();
  DataSaveSentinel* store = DataSaveSentinel::instance.Get();
  DataStorageSentinel* catalogue = DataStorageSentinel::instance.Get();
  if (!catalogue) {
    Log::Error("PlayerUpgrader on {}: no catalogue; the hero keeps its base values", object().Path());
    return;
  }
  std::vector<std::string> names;
  for (const char* slot : kPartSlots) names.push_back(Equipped(store, slot));
  // Added without asking the store whether it is equipped; if it was never bought, LevelOf gives
  // 0.
  names.emplace_back(kMainHpUpgrade);
  for (const std::string& name : names) {
    // An empty slot holds nothing to apply; a name the catalogue lacks is reported by it.
    if (name.empty()) continue;
    if (UpgradeData* item = catalogue->GetUpgrade(name)) ApplyUpgrade(*item, LevelOf(store, name));
  }
}

void PlayerUpgrader::SetupAnimation() {
  BuildClipOverrides(anim.Get(), baseOverride.Get(), animatorOverride, animOverrides);
}

void PlayerUpgrader::SetClip(std::string_view baseName, AnimationClip* clip) {
  SetClipOverride(anim.Get(), animatorOverride, animOverrides, baseName, clip);
}

void PlayerUpgrader::DressPieces() {
  DataSaveSentinel* store = DataSaveSentinel::instance.Get();
  DataStorageSentinel* catalogue = DataStorageSentinel::instance.Get();
  if (!catalogue) return;
  const std::string atlas = Equipped(store, kAtlasSlot);
  const std::string pattern = Equipped(store, kPatternSlot);
  // Without a pattern the motif is null and the pieces are dressed plain.
  Sprite* motif = pattern.empty() ? nullptr : PatternMotif(catalogue->GetSpriteName(pattern));
  const std::vector<Ref<SpriteRenderer>>* lists[] = {&headSprites, &bodySprites, &armsSprites, &legsSprites};
  for (size_t i = 0; i < 4; ++i) {
    const std::string item = Equipped(store, kPartSlots[i]);
    // An empty slot is not skipped: its renderers are still passed on, with an empty set name.
    const std::string set = item.empty() ? std::string() : catalogue->GetSpriteName(item);
    // The qualifier is needed because the member function of the same name hides the shared one.
    tc::DressPieces(*lists[i], *catalogue, atlas, set, motif);
  }
}

HeroStatTargets PlayerUpgrader::Targets() const {
  return {player.Get(), energy.Get(), healthRegen.Get(), energyRegen.Get(), move.Get()};
}

HeroBaseValues PlayerUpgrader::BaseValues() const {
  // Listed by position, so the order must match the fields of HeroBaseValues.
  return {baseHp, baseHpRegen, baseArmor, baseEnergy, baseEnergyRegen, baseSpeed, baseJumpPower, baseJumpCount, baseJumpCost};
}

// Returns only numbers to their base. Actions, icons and required energy changed by ApplySpecial
// are not restored here; replaced clips go when SetupAnimation builds a fresh set.
void PlayerUpgrader::ResetStats() {
  ResetHeroStats(Targets(), BaseValues(), kRunnerRules);
  if (AutoDeflector* deflection = autoDeflector.Get()) deflection->deflectChance = baseDeflectChance;
  if (ActionMeleeAttack* crash = crashAttack.Get()) crash->damage.damage = baseCrashDamage;
  if (ActionGrabThrow* grab = attackGrabThrow.Get()) grab->grabLimit = 1;
}

// The shared rules get the first try at each line. Of the kinds they decline, only Special has an
// effect on the runner; the others are passed over.
void PlayerUpgrader::ApplyUpgrade(const UpgradeData& item, int level) {
  const HeroStatTargets targets = Targets();
  const HeroBaseValues base = BaseValues();
  for (const UpgradeStatAmount& line : item.stats) {
    const float v = line.ValueAt(level);
    if (ApplyStatLine(targets, line.stat, v, base, kRunnerRules)) continue;
    if (line.stat == UpgradeStat::Special) ApplySpecial(line.specialName, v);
  }
}

// Does nothing without a skill. Otherwise the old list is dropped whole, and the new actions keep
// the order in which they are given.
void PlayerUpgrader::ReplaceActions(Skill* skill, std::initializer_list<SkillAction*> replacement) {
  if (!skill) return;
  skill->actions.clear();
  for (SkillAction* a : replacement) skill->actions.emplace_back(a);
}

// Only crash_damage and deflect_chance use v; the other specials are switches that work the same
// at any value. Specials sharing a skill overwrite each other in slot order, so if the arms carry
// charge and the legs summon_sun, skillAttack ends with summonSun, its icon and a required energy
// of 40.
void PlayerUpgrader::ApplySpecial(std::string_view name, float v) {
  if (name == "pounce") {
    ReplaceActions(skillPunch.Get(), {pounceBoost.Get(), attackPounce.Get()});
    SetClip("Attack1", animClipPounce.Get());
    SetIcon(skillPunch.Get(), pounceIcon);
  } else if (name == "deflect") {
    // The block action itself stays in the skill; only the shield it uses is exchanged.
    if (ActionBlock* block = defenseBlock.Get()) block->blocker = deflector;
    SetEnergy(blockEnergy.Get(), 15);
    SetIcon(skillBlock.Get(), deflectIcon);
  } else if (name == "absorb") {
    // Leaves the block's actions and clip as they are and switches on a separate healing
    // component.
    if (HealOnTakeDamage* heal = absorb.Get()) heal->isActive = true;
    SetEnergy(blockEnergy.Get(), 20);
    SetIcon(skillBlock.Get(), absorbIcon);
  } else if (name == "wing_blast") {
    ReplaceActions(skillBlock.Get(), {wingBlast.Get()});
    SetClip("Attack3", animClipWingBlast.Get());
    SetEnergy(blockEnergy.Get(), 20);
    SetIcon(skillBlock.Get(), wingBlastIcon);
  } else if (name == "power_roar") {
    // No clip is set here, so the attack keeps whatever the overrides already hold.
    ReplaceActions(skillAttack.Get(), {powerRoar.Get()});
    SetEnergy(attackEnergy.Get(), 35);
    SetIcon(skillAttack.Get(), powerRoarIcon);
  } else if (name == "charge") {
    // The wait is listed first, then the boost, then the hit.
    ReplaceActions(skillAttack.Get(), {chargeNothing.Get(), chargeBoost.Get(), charge.Get()});
    SetClip("Attack4", animCharge.Get());
    SetEnergy(attackEnergy.Get(), 20);
    SetIcon(skillAttack.Get(), chargeIcon);
  } else if (name == "tornado_bite") {
    ReplaceActions(skillAttack.Get(), {tornadoSuck.Get(), tornadoBite.Get()});
    SetClip("Attack4", animTornadoBite.Get());
    SetEnergy(attackEnergy.Get(), 30);
    SetIcon(skillAttack.Get(), tornadoBiteIcon);
  } else if (name == "summon_sun") {
    ReplaceActions(skillAttack.Get(), {summonSun.Get()});
    SetClip("Attack4", animSummonSun.Get());
    SetEnergy(attackEnergy.Get(), 40);
    SetIcon(skillAttack.Get(), summonSunIcon);
  } else if (name == "talon_strike") {
    if (Skill* primer = skillSmashPrimer.Get()) {
      // The primer is edited in place, not replaced: actions A, B become A, talonBoost,
      // talonStrikeEffect. The size check guards index 1, so a primer with A alone becomes A,
      // talonStrikeEffect.
      if (primer->actions.size() > 1) primer->actions[1] = Ref<SkillAction>(talonBoost.Get());
      primer->actions.emplace_back(talonStrikeEffect.Get());
    }
    ReplaceActions(skillSmash.Get(), {talonStrike.Get()});
    SetClip("Attack5", animTalonStrike.Get());
    SetClip("InAirSlam", animInAirTalon.Get());
    // The icon goes on the primer, although the strike itself replaces the actions of skillSmash.
    SetIcon(skillSmashPrimer.Get(), talonStrikeIcon);
  } else if (name == "crash_damage") {
    // Adds to the base set by ResetStats: a base of 10 with lines of 5 and 3 gives 18.
    if (ActionMeleeAttack* crash = crashAttack.Get()) crash->damage.damage += v;
  } else if (name == "deflect_chance") {
    if (AutoDeflector* deflection = autoDeflector.Get()) {
      // Its trigger stays out of the world until then, so it never catches shots for the body.
      deflection->object().SetActive(true);
      deflection->SetEnabled(true);
      // The line is in percent and the chance is a fraction: a base of 0.10 and a line of 15 give
      // 0.25. Several lines add up.
      deflection->deflectChance += v / 100.0f;
    }
  } else if (name == "none") {
  } else {
    // An unknown name is only logged and the remaining lines still apply; "none" has its own empty
    // branch so that it is not reported.
    Log::Error("Special name not found! {}", name);
  }
}

}  // namespace tc
