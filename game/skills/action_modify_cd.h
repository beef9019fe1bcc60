#pragma once
// A temporary change of another skill's cooldown length.
#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "game/skills/condition_cooldown.h"
#include "game/skills/skill_action.h"

namespace tc {

/// Multiplies the target's cooldown by `modifier` for `duration` seconds, showing `modEffect`
/// meanwhile, and completes at once. Only future cooldowns change; a running one keeps its
/// start value. Executing again while the change lasts renews it without stacking.
class ActionModifyCd : public SkillAction {
  TC_COMPONENT(ActionModifyCd, SkillAction)
  Ref<ConditionCooldown> target;
  Ref<AudioSource> soundPlayer;
  AssetRef<AudioClip> activationSound;
  Ref<ParticleSystem> activationEffect;
  Ref<SceneObject> modEffect;  // shown while the change lasts
  float modifier = 1;          // factor applied to the cooldown
  float duration = 0;          // seconds

  template <class D>
  static void Describe(D& d) {
    SkillAction::Describe(d);
    d.Field("target", &ActionModifyCd::target);
    d.Field("soundPlayer", &ActionModifyCd::soundPlayer);
    d.Field("activationSound", &ActionModifyCd::activationSound);
    d.Field("activationEffect", &ActionModifyCd::activationEffect);
    d.Field("modEffect", &ActionModifyCd::modEffect);
    d.Field("modifier", &ActionModifyCd::modifier);
    d.Field("duration", &ActionModifyCd::duration);
    d.Field("originalValue", &ActionModifyCd::originalValue);
    d.Method("Deactivate", &ActionModifyCd::Deactivate);
  }

  void Execute() override;
  /// Raises OnComplete; the change lasts until Deactivate.
  void Complete() override { OnComplete.Raise(); }
  /// Hides `modEffect` and gives the target its cooldown back.
  void Deactivate();

 private:
  float originalValue = 0;  // the cooldown to restore
  bool modified_ = false;   // a change is on and its Deactivate pending
};

}  // namespace tc
