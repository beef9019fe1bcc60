#pragma once
// A block: a breakable shield unit stands in front while its owner cannot be hurt.
#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "game/skills/skill_action.h"
#include "game/units/unit_base.h"

namespace tc {

/// `activationDelay` after `Execute` shows `blocker`, refills the shield unit `blockerHp` and
/// makes `mainHp` invulnerable; `shieldDur` later lowers it all and completes. Hits meant for
/// the owner land on the shield unit meanwhile; when it breaks, `BreakShieldOnDeath` ends the
/// protection early. Executing again while it stands starts it over.
class ActionBlock : public SkillAction {
  TC_COMPONENT(ActionBlock, SkillAction)
  Ref<SceneObject> blocker;  // shown while blocking
  Ref<UnitBase> blockerHp;   // the shield unit that absorbs hits
  Ref<UnitBase> mainHp;      // the unit protected
  float shieldDur = 0;       // seconds the block stands
  float activationDelay = 0;  // seconds from Execute to the shield going up
  Ref<AudioSource> audioPlayer;
  AssetRef<AudioClip> soundEffect;

  template <class D>
  static void Describe(D& d) {
    SkillAction::Describe(d);
    d.Field("blocker", &ActionBlock::blocker);
    d.Field("blockerHp", &ActionBlock::blockerHp);
    d.Field("mainHp", &ActionBlock::mainHp);
    d.Field("shieldDur", &ActionBlock::shieldDur);
    d.Field("activationDelay", &ActionBlock::activationDelay);
    d.Field("audioPlayer", &ActionBlock::audioPlayer);
    d.Field("soundEffect", &ActionBlock::soundEffect);
    d.Method("ActivateShield", &ActionBlock::ActivateShield);
    d.Method("DeactivateShield", &ActionBlock::DeactivateShield);
  }

  /// Cancels a block in progress and schedules the shield.
  void Execute() override;
  /// Raises OnComplete; a forced completion leaves the block standing until its time.
  void Complete() override { OnComplete.Raise(); }
  /// Shield shown and refilled, owner invulnerable, lowering scheduled.
  void ActivateShield();
  /// Shield hidden, owner vulnerable again, then Complete.
  void DeactivateShield();
};

/// Heals its unit by `healAmount` at once.
class ActionHeal : public SkillAction {
  TC_COMPONENT(ActionHeal, SkillAction)
  float healAmount = 0;
  Ref<ParticleSystem> healParticles;
  Ref<UnitBase> target;  // found on the first frame
  Ref<AudioSource> soundPlayer;
  AssetRef<AudioClip> healSound;

  template <class D>
  static void Describe(D& d) {
    SkillAction::Describe(d);
    d.Field("healAmount", &ActionHeal::healAmount);
    d.Field("healParticles", &ActionHeal::healParticles);
    d.Field("target", &ActionHeal::target);
    d.Field("soundPlayer", &ActionHeal::soundPlayer);
    d.Field("healSound", &ActionHeal::healSound);
  }

  /// Takes the nearest unit; warns when there is none.
  void FirstFrame() override;
  /// Effects, the heal (capped at the maximum), Complete.
  void Execute() override;
  void Complete() override { OnComplete.Raise(); }
};

}  // namespace tc
