#pragma once
// The hitbox of a punch, bite, kick or weapon swing.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/data/content.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "game/skills/skill_action.h"
#include "game/units/affinity.h"
#include "game/units/damage.h"

namespace tc {

/// A trigger collider on the action's own object that goes live `activationDelay` after
/// `Execute` and stays live for `weaponLife`. Each unit of another side that it touches while
/// live takes `damage` once per swing, however long it stays inside.
class ActionMeleeAttack : public SkillAction {
  TC_COMPONENT(ActionMeleeAttack, SkillAction)
  Damage damage;
  Affinity affinity = Affinity::Player;  // units of this side are ignored
  bool autoGetAffinity = true;
  float activationDelay = 0;  // seconds from Execute to the hitbox going live
  float weaponLife = 1;       // seconds live; 0 or less: live until told otherwise
  std::vector<Ref<TrailRenderer>> trails;
  AssetRef<ObjectTemplate> hitEffect;      // at a strong hit, scaled by the damage
  AssetRef<ObjectTemplate> weakHitEffect;  // at a weak hit
  AssetRef<ObjectTemplate> useEffect;      // where the hitbox goes live
  Ref<ParticleSystem> particleUseEffect;
  Ref<AudioSource> soundPlayer;
  AssetRef<AudioClip> soundClip;         // at Execute
  AssetRef<AudioClip> delayedSoundClip;  // when the hitbox goes live
  float soundVolume = 1;
  Ref<Rigidbody2D> body;  // the user's body
  bool isActive = false;

  template <class D>
  static void Describe(D& d) {
    SkillAction::Describe(d);
    d.Field("damage", &ActionMeleeAttack::damage);
    d.Field("affinity", &ActionMeleeAttack::affinity);
    d.Field("autoGetAffinity", &ActionMeleeAttack::autoGetAffinity);
    d.Field("activationDelay", &ActionMeleeAttack::activationDelay);
    d.Field("weaponLife", &ActionMeleeAttack::weaponLife);
    d.Field("trails", &ActionMeleeAttack::trails);
    d.Field("hitEffect", &ActionMeleeAttack::hitEffect);
    d.Field("weakHitEffect", &ActionMeleeAttack::weakHitEffect);
    d.Field("useEffect", &ActionMeleeAttack::useEffect);
    d.Field("particleUseEffect", &ActionMeleeAttack::particleUseEffect);
    d.Field("soundPlayer", &ActionMeleeAttack::soundPlayer);
    d.Field("soundClip", &ActionMeleeAttack::soundClip);
    d.Field("delayedSoundClip", &ActionMeleeAttack::delayedSoundClip);
    d.Field("soundVolume", &ActionMeleeAttack::soundVolume);
    d.Field("body", &ActionMeleeAttack::body);
    d.Field("isActive", &ActionMeleeAttack::isActive);
    d.Field("hits", &ActionMeleeAttack::hits);
    d.Method("DelayedExecution", &ActionMeleeAttack::DelayedExecution);
    d.Method("DisableTrail", &ActionMeleeAttack::DisableTrail);
    d.Method("Deactivate", &ActionMeleeAttack::Deactivate);
    d.Method("BodyStop", &ActionMeleeAttack::BodyStop);
    d.Method("DamageDealt", &ActionMeleeAttack::DamageDealt);
  }

  /// Trails off, finds the body and the side, and makes hits push away from the hitbox.
  void FirstFrame() override;
  /// Hit test for a collider entering the hitbox.
  void TriggerEnter(Collider2D& other) override;
  /// Hit test, every physics step, for a collider staying inside.
  void TriggerStay(Collider2D& other) override;

  /// Starts a swing, cancelling a previous swing's pending switch-offs.
  void Execute() override;
  /// Raises OnComplete; the hitbox stays live until its scheduled Deactivate.
  void Complete() override;
  /// Makes the hitbox live: collider on, hit list reset, effects, trails, switch-off scheduled.
  void DelayedExecution();
  void DisableTrail();
  /// Switches the hitbox off and completes.
  void Deactivate();
  /// Slows the user's body to a fifth of its horizontal speed (bound to animation events).
  void BodyStop();
  /// Re-raises damage reported by the packet as the action's OnDamageDealt.
  void DamageDealt(float amount) { OnDamageDealt.Raise(amount); }

 private:
  void TryHit(Collider2D& other);
  void SetTrails(bool on);
  int hits = 0;  // hits landed (result above -1), for probes
};

}  // namespace tc
