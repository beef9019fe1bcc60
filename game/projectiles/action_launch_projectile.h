#pragma once
// The skill action that fires one projectile.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/data/content.h"
#include "engine/render/particle_system.h"
#include "game/skills/skill_action.h"
#include "game/units/affinity.h"

namespace tc {

/// Makes a projectile from `projectile` at `launchPoint` (after `shotDelay`), gives it the
/// user's side, aims it along directionReference -> launchPoint with `directionalFire`,
/// launches it, adds the build's bonuses and completes. Its packet's damage reports are
/// re-raised as this action's `OnDamageDealt`.
class ActionLaunchProjectile : public SkillAction {
  TC_COMPONENT(ActionLaunchProjectile, SkillAction)
  AssetRef<ObjectTemplate> projectile;  // carries a Bullet and an ObjectRemover
  Affinity projectileAffinity = Affinity::Player;  // the owning unit's, from the first frame
  Ref<AudioSource> soundPlayer;
  Ref<SceneObject> launchPoint;  // its own object when empty
  AssetRef<AudioClip> launchSound;
  Ref<ParticleSystem> launchEffect;
  float shotDelay = 0;  // seconds between Execute and the launch
  bool directionalFire = false;
  Ref<SceneObject> directionReference;  // the point behind the muzzle
  float directionalForce = 0;           // launch impulse with directional fire
  float projectileDecayTime = 0;        // seconds of the projectile's life; 0 or less: untimed
  float initRotation = 0;               // degrees about z
  float bonusDamage = 0;
  float bonusRadius = 0;  // world units, for area projectiles
  int bonusPenetration = 0;
  float extraSize = 0;  // added to each axis of the projectile's scale
  bool randomSpread = false;
  float spreadStrength = 0;  // bound of the sideways impulse, as a fraction of the launch force
  Ref<SceneObject> projectileContainer;  // the scene's "Projectiles" object

  /// Closer than this (world units), the direction reference gives no direction.
  static constexpr float kSameSpot = 0.00001f;

  template <class D>
  static void Describe(D& d) {
    SkillAction::Describe(d);
    d.Field("projectile", &ActionLaunchProjectile::projectile);
    d.Field("projectileAffinity", &ActionLaunchProjectile::projectileAffinity);
    d.Field("soundPlayer", &ActionLaunchProjectile::soundPlayer);
    d.Field("launchPoint", &ActionLaunchProjectile::launchPoint);
    d.Field("launchSound", &ActionLaunchProjectile::launchSound);
    d.Field("launchEffect", &ActionLaunchProjectile::launchEffect);
    d.Field("shotDelay", &ActionLaunchProjectile::shotDelay);
    d.Field("directionalFire", &ActionLaunchProjectile::directionalFire);
    d.Field("directionReference", &ActionLaunchProjectile::directionReference);
    d.Field("directionalForce", &ActionLaunchProjectile::directionalForce);
    d.Field("projectileDecayTime", &ActionLaunchProjectile::projectileDecayTime);
    d.Field("initRotation", &ActionLaunchProjectile::initRotation);
    d.Field("bonusDamage", &ActionLaunchProjectile::bonusDamage);
    d.Field("bonusRadius", &ActionLaunchProjectile::bonusRadius);
    d.Field("bonusPenetration", &ActionLaunchProjectile::bonusPenetration);
    d.Field("extraSize", &ActionLaunchProjectile::extraSize);
    d.Field("randomSpread", &ActionLaunchProjectile::randomSpread);
    d.Field("spreadStrength", &ActionLaunchProjectile::spreadStrength);
    d.Field("projectileContainer", &ActionLaunchProjectile::projectileContainer);
    d.Method("DelayedExecute", &ActionLaunchProjectile::DelayedExecute);
    d.Method("DamageDealt", &ActionLaunchProjectile::DamageDealt);
  }

  /// Finds the scene's "Projectiles" container when none is set.
  void Created() override;
  /// Takes the owning unit's side; the launch point defaults to its own object.
  void FirstFrame() override;

  /// Launches now, or after `shotDelay`.
  void Execute() override;
  /// Raises OnComplete.
  void Complete() override;
  /// The launch itself (also reached by the delayed call of that name); returns the projectile.
  SceneObject* Launch();
  void DelayedExecute() { Launch(); }
  /// Re-raises a launched projectile's damage report.
  void DamageDealt(float amount) { OnDamageDealt.Raise(amount); }
};

}  // namespace tc

#include "engine/core/scene_object.h"
