#pragma once
// The run hero dressed and tuned from the saved equipment at the start of a run.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/clip_override_set.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/brains/player_controller.h"
#include "game/build/hero_build_steps.h"
#include "game/catalog/upgrade_data.h"
#include "game/grab/action_grab_throw.h"
#include "game/modifiers/heal_on_take_damage.h"
#include "game/projectiles/action_launch_projectile.h"
#include "game/projectiles/bullet_deflector.h"
#include "game/skills/action_block.h"
#include "game/skills/action_melee_attack.h"
#include "game/skills/action_rocket_boost.h"
#include "game/skills/action_suck.h"
#include "game/skills/condition_energy.h"
#include "game/skills/skill.h"
#include "game/units/health_regen.h"
#include "game/units/movement.h"
#include "game/units/resource_regeneration.h"
#include "game/units/unit_base.h"
#include "game/units/unit_energy.h"

namespace tc {

/// On the runner hero, whose template carries every skill, action, clip and icon that a purchase
/// can give. `Setup` dresses the pieces in the equipped parts' sprites, resets the statistics to
/// the base values below and applies the stat lines of the equipped head, body, arms and legs and
/// of "mainhp", each at its saved level. Special lines swap skills' actions, energy, icons and
/// clips, or tune a passive ability.
class PlayerUpgrader : public Component {
  TC_COMPONENT(PlayerUpgrader, Component)
  std::vector<Ref<SpriteRenderer>> headSprites;  // each renderer's object is named after its piece
  std::vector<Ref<SpriteRenderer>> bodySprites;
  std::vector<Ref<SpriteRenderer>> armsSprites;
  std::vector<Ref<SpriteRenderer>> legsSprites;
  Ref<AudioSource> soundPlayer;
  Ref<Animator> anim;
  AssetRef<ClipOverrideSet> baseOverride;  // the template's own clip replacements
  Ref<PlayerController> playerControl;
  Ref<UnitBase> player;
  Ref<UnitEnergy> energy;
  Ref<HealthRegen> healthRegen;
  Ref<ResourceRegeneration> energyRegen;
  Ref<Rigidbody2D> body;
  float baseHp = 0;
  float baseHpRegen = 0;      // hit points per second
  float baseArmor = 0;
  float baseEnergy = 0;
  float baseEnergyRegen = 0;  // energy per second
  float baseSpeed = 0;        // world units per second
  float baseJumpPower = 0;
  int baseJumpCount = 1;
  float baseJumpCost = 0;
  float baseDeflectChance = 0;  // fraction of projectiles turned back
  float baseCrashDamage = 0;
  Ref<Movement> move;

  Ref<Skill> skillPunch;
  Ref<ActionMeleeAttack> attackPunch;
  Ref<ActionMeleeAttack> attackPounce;
  Ref<ActionRocketBoost> pounceBoost;
  AssetRef<AnimationClip> animClipPounce;
  std::string pounceIcon;  // sprite names ("atlas/name"), as skills show them

  Ref<Skill> skillGrabThrow;
  Ref<ActionGrabThrow> attackGrabThrow;

  Ref<Skill> skillBlock;
  Ref<ConditionEnergy> blockEnergy;
  Ref<ActionBlock> defenseBlock;
  Ref<SceneObject> blocker;    // the block's own shield
  Ref<SceneObject> deflector;  // the shield that turns projectiles back
  std::string deflectIcon;
  Ref<HealOnTakeDamage> absorb;
  std::string absorbIcon;
  Ref<ActionLaunchProjectile> wingBlast;
  AssetRef<AnimationClip> animClipWingBlast;
  std::string wingBlastIcon;

  Ref<Skill> skillAttack;
  Ref<ConditionEnergy> attackEnergy;
  Ref<ActionLaunchProjectile> roar;
  Ref<ActionLaunchProjectile> powerRoar;
  std::string powerRoarIcon;
  Ref<SkillAction> chargeNothing;  // the wind-up wait
  Ref<ActionRocketBoost> chargeBoost;
  Ref<ActionMeleeAttack> charge;
  AssetRef<AnimationClip> animCharge;
  std::string chargeIcon;
  Ref<ActionSuck> tornadoSuck;
  Ref<ActionMeleeAttack> tornadoBite;
  AssetRef<AnimationClip> animTornadoBite;
  std::string tornadoBiteIcon;
  Ref<ActionLaunchProjectile> summonSun;
  AssetRef<AnimationClip> animSummonSun;
  std::string summonSunIcon;

  Ref<Skill> skillSmashPrimer;
  Ref<Skill> skillSmash;
  Ref<ActionMeleeAttack> attackSlam;
  Ref<ActionMeleeAttack> talonStrike;
  Ref<ActionRocketBoost> talonBoost;
  Ref<SkillAction> talonStrikeEffect;  // the dive's wait and trail
  AssetRef<AnimationClip> animInAirTalon;
  AssetRef<AnimationClip> animTalonStrike;
  std::string talonStrikeIcon;

  Ref<ActionMeleeAttack> crashAttack;  // the body-contact hitbox
  Ref<AutoDeflector> autoDeflector;    // passive deflection of projectiles

  bool setupAll = true;
  bool setupStats = true;
  bool setupSprites = true;

  template <class D>
  static void Describe(D& d) {
    d.Field("headSprites", &PlayerUpgrader::headSprites);
    d.Field("bodySprites", &PlayerUpgrader::bodySprites);
    d.Field("armsSprites", &PlayerUpgrader::armsSprites);
    d.Field("legsSprites", &PlayerUpgrader::legsSprites);
    d.Field("soundPlayer", &PlayerUpgrader::soundPlayer);
    d.Field("anim", &PlayerUpgrader::anim);
    d.Field("baseOverride", &PlayerUpgrader::baseOverride);
    d.Field("playerControl", &PlayerUpgrader::playerControl);
    d.Field("player", &PlayerUpgrader::player);
    d.Field("energy", &PlayerUpgrader::energy);
    d.Field("healthRegen", &PlayerUpgrader::healthRegen);
    d.Field("energyRegen", &PlayerUpgrader::energyRegen);
    d.Field("body", &PlayerUpgrader::body);
    d.Field("baseHp", &PlayerUpgrader::baseHp);
    d.Field("baseHpRegen", &PlayerUpgrader::baseHpRegen);
    d.Field("baseArmor", &PlayerUpgrader::baseArmor);
    d.Field("baseEnergy", &PlayerUpgrader::baseEnergy);
    d.Field("baseEnergyRegen", &PlayerUpgrader::baseEnergyRegen);
    d.Field("baseSpeed", &PlayerUpgrader::baseSpeed);
    d.Field("baseJumpPower", &PlayerUpgrader::baseJumpPower);
    d.Field("baseJumpCount", &PlayerUpgrader::baseJumpCount);
    d.Field("baseJumpCost", &PlayerUpgrader::baseJumpCost);
    d.Field("baseDeflectChance", &PlayerUpgrader::baseDeflectChance);
    d.Field("baseCrashDamage", &PlayerUpgrader::baseCrashDamage);
    d.Field("move", &PlayerUpgrader::move);
    d.Field("skillPunch", &PlayerUpgrader::skillPunch);
    d.Field("attackPunch", &PlayerUpgrader::attackPunch);
    d.Field("attackPounce", &PlayerUpgrader::attackPounce);
    d.Field("pounceBoost", &PlayerUpgrader::pounceBoost);
    d.Field("animClipPounce", &PlayerUpgrader::animClipPounce);
    d.Field("pounceIcon", &PlayerUpgrader::pounceIcon);
    d.Field("skillGrabThrow", &PlayerUpgrader::skillGrabThrow);
    d.Field("attackGrabThrow", &PlayerUpgrader::attackGrabThrow);
    d.Field("skillBlock", &PlayerUpgrader::skillBlock);
    d.Field("blockEnergy", &PlayerUpgrader::blockEnergy);
    d.Field("defenseBlock", &PlayerUpgrader::defenseBlock);
    d.Field("blocker", &PlayerUpgrader::blocker);
    d.Field("deflector", &PlayerUpgrader::deflector);
    d.Field("deflectIcon", &PlayerUpgrader::deflectIcon);
    d.Field("absorb", &PlayerUpgrader::absorb);
    d.Field("absorbIcon", &PlayerUpgrader::absorbIcon);
    d.Field("wingBlast", &PlayerUpgrader::wingBlast);
    d.Field("animClipWingBlast", &PlayerUpgrader::animClipWingBlast);
    d.Field("wingBlastIcon", &PlayerUpgrader::wingBlastIcon);
    d.Field("skillAttack", &PlayerUpgrader::skillAttack);
    d.Field("attackEnergy", &PlayerUpgrader::attackEnergy);
    d.Field("roar", &PlayerUpgrader::roar);
    d.Field("powerRoar", &PlayerUpgrader::powerRoar);
    d.Field("powerRoarIcon", &PlayerUpgrader::powerRoarIcon);
    d.Field("chargeNothing", &PlayerUpgrader::chargeNothing);
    d.Field("chargeBoost", &PlayerUpgrader::chargeBoost);
    d.Field("charge", &PlayerUpgrader::charge);
    d.Field("animCharge", &PlayerUpgrader::animCharge);
    d.Field("chargeIcon", &PlayerUpgrader::chargeIcon);
    d.Field("tornadoSuck", &PlayerUpgrader::tornadoSuck);
    d.Field("tornadoBite", &PlayerUpgrader::tornadoBite);
    d.Field("animTornadoBite", &PlayerUpgrader::animTornadoBite);
    d.Field("tornadoBiteIcon", &PlayerUpgrader::tornadoBiteIcon);
    d.Field("summonSun", &PlayerUpgrader::summonSun);
    d.Field("animSummonSun", &PlayerUpgrader::animSummonSun);
    d.Field("summonSunIcon", &PlayerUpgrader::summonSunIcon);
    d.Field("skillSmashPrimer", &PlayerUpgrader::skillSmashPrimer);
    d.Field("skillSmash", &PlayerUpgrader::skillSmash);
    d.Field("attackSlam", &PlayerUpgrader::attackSlam);
    d.Field("talonStrike", &PlayerUpgrader::talonStrike);
    d.Field("talonBoost", &PlayerUpgrader::talonBoost);
    d.Field("talonStrikeEffect", &PlayerUpgrader::talonStrikeEffect);
    d.Field("animInAirTalon", &PlayerUpgrader::animInAirTalon);
    d.Field("animTalonStrike", &PlayerUpgrader::animTalonStrike);
    d.Field("talonStrikeIcon", &PlayerUpgrader::talonStrikeIcon);
    d.Field("crashAttack", &PlayerUpgrader::crashAttack);
    d.Field("autoDeflector", &PlayerUpgrader::autoDeflector);
    d.Field("setupAll", &PlayerUpgrader::setupAll);
    d.Field("setupStats", &PlayerUpgrader::setupStats);
    d.Field("setupSprites", &PlayerUpgrader::setupSprites);
    d.Method("Setup", &PlayerUpgrader::Setup);
  }

  /// Dresses and tunes the hero from the save store and the catalogue. Called once per run by
  /// the start-up order; each call starts the statistics again from the base values.
  void Setup();

  /// The clip pairs built by the last `Setup` (base clip name -> replacement), for display.
  const ClipOverrideList& clipOverrides() const { return animOverrides; }

 private:
  void SetupAnimation();
  void DressPieces();
  void ResetStats();
  HeroStatTargets Targets() const;
  HeroBaseValues BaseValues() const;
  void ApplyUpgrade(const UpgradeData& item, int level);
  void ApplySpecial(std::string_view specialName, float value);
  void SetClip(std::string_view baseName, AnimationClip* clip);
  static void ReplaceActions(Skill* skill, std::initializer_list<SkillAction*> replacement);

  ClipOverrideSet animatorOverride;
  ClipOverrideList animOverrides;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
