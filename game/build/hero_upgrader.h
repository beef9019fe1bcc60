#pragma once
// A part-built hero: an arena fighter or the fighter shop's model, dressed and tuned from four
// parts (head, body, arms, legs) that its data getter chose.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/clip_override_set.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/brains/ai_level.h"
#include "game/brains/fighter_ai.h"
#include "game/brains/hero_controller.h"
#include "game/build/hero_build_steps.h"
#include "game/catalog/upgrade_data.h"
#include "game/skills/action_melee_attack.h"
#include "game/skills/skill.h"
#include "game/units/health_regen.h"
#include "game/units/movement.h"
#include "game/units/resource_regeneration.h"
#include "game/units/unit_base.h"
#include "game/units/unit_energy.h"

namespace tc {

/// Clip pairs addressable by base clip name; the same list the runner hero's build keeps.
using AnimationClipOverrides = ClipOverrideList;

/// A replacement action set for an upgradeable skill, chosen by an `AltSkill` line.
struct AlternateActions {
  TC_RECORD(AlternateActions)
  std::string actionSetName;
  std::vector<Ref<SkillAction>> actions;
  AssetRef<AnimationClip> altAnim;  // optional: replaces the skill's base clip
  float skillRange = 0;   // world units: the brain's reach for the skill with this set (0 keeps it)
  float skillWeight = 0;  // the brain's pick weight with this set (0 keeps it)

  template <class D>
  static void Describe(D& d) {
    d.Field("actionSetName", &AlternateActions::actionSetName);
    d.Field("actions", &AlternateActions::actions);
    d.Field("altAnim", &AlternateActions::altAnim);
    d.Field("skillRange", &AlternateActions::skillRange);
    d.Field("skillWeight", &AlternateActions::skillWeight);
  }
};

/// A skill that parts can change: its melee damage (`BasicSkill` lines, by `skillName`) and its
/// actions and clip (`AltSkill` lines, by set name).
struct SkillUpgrades {
  TC_RECORD(SkillUpgrades)
  std::string skillName;
  Ref<Skill> baseSkill;
  std::string animSlot;  // name of the base clip an alternative set's clip replaces
  std::vector<Ref<SkillAction>> baseActions;
  std::vector<AlternateActions> altActions;

  template <class D>
  static void Describe(D& d) {
    d.Field("skillName", &SkillUpgrades::skillName);
    d.Field("baseSkill", &SkillUpgrades::baseSkill);
    d.Field("animSlot", &SkillUpgrades::animSlot);
    d.Field("baseActions", &SkillUpgrades::baseActions);
    d.Field("altActions", &SkillUpgrades::altActions);
  }

  /// The first alternative set named `setName`, or null.
  const AlternateActions* FindActionSet(std::string_view setName) const;
  /// The melee attacks among `baseActions`, in order.
  std::vector<ActionMeleeAttack*> GetMeleeAttacks() const;
};

/// `Setup` dresses the pieces, resets the statistics to the base values, applies the stat lines
/// of `upgrades` (each at level 1, whatever level is stored), rewires skills and sets the brain's
/// difficulty. It resets statistics but not skills: a set swapped in stays until another line
/// replaces it.
class HeroUpgrader : public Component {
  TC_COMPONENT(HeroUpgrader, Component)
  std::vector<AssetRef<UpgradeData>> upgrades;  // head, body, arms, legs (filled by the data getter)
  std::string headName, bodyName, armsName, legsName;  // sprite sets of the four parts
  std::string atlasName;
  std::vector<Ref<SpriteRenderer>> headSprites;  // each renderer's object is named after its piece
  std::vector<Ref<SpriteRenderer>> bodySprites;
  std::vector<Ref<SpriteRenderer>> armsSprites;
  std::vector<Ref<SpriteRenderer>> legsSprites;
  Ref<AudioSource> soundPlayer;
  Ref<HeroController> heroControl;
  Ref<Component> heroAnim;
  Ref<Animator> anim;
  AssetRef<ClipOverrideSet> baseOverride;
  Ref<UnitBase> player;
  Ref<UnitEnergy> energy;
  Ref<HealthRegen> healthRegen;
  Ref<ResourceRegeneration> energyRegen;
  Ref<Rigidbody2D> body;
  Ref<Movement> move;
  float baseHp = 0;
  float baseHpRegen = 0;  // hit points per second
  float baseArmor = 0;
  float baseDeflect = 0;  // carried; not read
  float baseEnergy = 0;
  float baseEnergyRegen = 0;  // energy per second
  float baseSpeed = 0;        // world units per second
  float baseJumpPower = 0;
  int baseJumpCount = 1;
  float baseJumpCost = 0;
  std::vector<SkillUpgrades> upgradeableSkills;
  Ref<FighterAI> ai;
  AILevel aiLevel = AILevel::Easy;
  bool setupAll = true;
  bool setupStats = true;
  bool setupSprites = true;

  template <class D>
  static void Describe(D& d) {
    d.Field("upgrades", &HeroUpgrader::upgrades);
    d.Field("headName", &HeroUpgrader::headName);
    d.Field("bodyName", &HeroUpgrader::bodyName);
    d.Field("armsName", &HeroUpgrader::armsName);
    d.Field("legsName", &HeroUpgrader::legsName);
    d.Field("atlasName", &HeroUpgrader::atlasName);
    d.Field("headSprites", &HeroUpgrader::headSprites);
    d.Field("bodySprites", &HeroUpgrader::bodySprites);
    d.Field("armsSprites", &HeroUpgrader::armsSprites);
    d.Field("legsSprites", &HeroUpgrader::legsSprites);
    d.Field("soundPlayer", &HeroUpgrader::soundPlayer);
    d.Field("heroControl", &HeroUpgrader::heroControl);
    d.Field("heroAnim", &HeroUpgrader::heroAnim);
    d.Field("anim", &HeroUpgrader::anim);
    d.Field("baseOverride", &HeroUpgrader::baseOverride);
    d.Field("player", &HeroUpgrader::player);
    d.Field("energy", &HeroUpgrader::energy);
    d.Field("healthRegen", &HeroUpgrader::healthRegen);
    d.Field("energyRegen", &HeroUpgrader::energyRegen);
    d.Field("body", &HeroUpgrader::body);
    d.Field("move", &HeroUpgrader::move);
    d.Field("baseHp", &HeroUpgrader::baseHp);
    d.Field("baseHpRegen", &HeroUpgrader::baseHpRegen);
    d.Field("baseArmor", &HeroUpgrader::baseArmor);
    d.Field("baseDeflect", &HeroUpgrader::baseDeflect);
    d.Field("baseEnergy", &HeroUpgrader::baseEnergy);
    d.Field("baseEnergyRegen", &HeroUpgrader::baseEnergyRegen);
    d.Field("baseSpeed", &HeroUpgrader::baseSpeed);
    d.Field("baseJumpPower", &HeroUpgrader::baseJumpPower);
    d.Field("baseJumpCount", &HeroUpgrader::baseJumpCount);
    d.Field("baseJumpCost", &HeroUpgrader::baseJumpCost);
    d.Field("upgradeableSkills", &HeroUpgrader::upgradeableSkills);
    d.Field("ai", &HeroUpgrader::ai);
    d.Field("aiLevel", &HeroUpgrader::aiLevel);
    d.Field("setupAll", &HeroUpgrader::setupAll);
    d.Field("setupStats", &HeroUpgrader::setupStats);
    d.Field("setupSprites", &HeroUpgrader::setupSprites);
    d.Method("Setup", &HeroUpgrader::Setup);
  }

  /// Assembles from the parts the data getter chose; call after its `SetUpgradeData`.
  void Setup();

  /// The clip pairs built by the last `Setup` (base clip name -> replacement).
  const AnimationClipOverrides& clipOverrides() const { return animOverrides; }

 private:
  void DressAll();
  void ApplyPart(const UpgradeData& item);
  void ApplyBasicSkill(std::string_view skillName, float damage);
  void ApplyAltSkill(std::string_view setName);

  ClipOverrideSet animatorOverride;
  AnimationClipOverrides animOverrides;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
