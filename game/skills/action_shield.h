#pragma once
// A shield object that grows in, stays up for a while and shrinks away.
#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/render/particle_system.h"
#include "game/skills/skill_action.h"

namespace tc {

/// Shows `shield` and scales it from `initialScale` to `activeScale` over `scaleDuration`, in
/// 0.02 s steps; `duration` seconds after `Execute` it shrinks back and is hidden. It completes
/// at once: the protection is the shield object's own collider and unit.
class ActionShield : public SkillAction {
  TC_COMPONENT(ActionShield, SkillAction)
  Ref<SceneObject> shield;
  Ref<AudioSource> soundPlayer;
  AssetRef<AudioClip> activationSound;
  Ref<ParticleSystem> activationEffect;
  float duration = 0;  // seconds the shield stays up
  Vec3 initialScale;   // hidden
  Vec3 activeScale{1, 1, 1};
  float scaleDuration = 0;  // seconds to grow or to shrink
  /// Raised by `DamageTaken` (bound in data).
  NumberParamEvent OnDamageTaken;

  /// Seconds between two scaling steps.
  static constexpr float kScaleStep = 0.02f;

  template <class D>
  static void Describe(D& d) {
    SkillAction::Describe(d);
    d.Field("shield", &ActionShield::shield);
    d.Field("soundPlayer", &ActionShield::soundPlayer);
    d.Field("activationSound", &ActionShield::activationSound);
    d.Field("activationEffect", &ActionShield::activationEffect);
    d.Field("duration", &ActionShield::duration);
    d.Field("initialScale", &ActionShield::initialScale);
    d.Field("activeScale", &ActionShield::activeScale);
    d.Field("scaleDuration", &ActionShield::scaleDuration);
    d.Method("Deactivate", &ActionShield::Deactivate);
    d.Method("DamageTaken", &ActionShield::DamageTaken);
  }

  /// Starts growing, schedules the shrinking, completes.
  void Execute() override;
  void Complete() override { OnComplete.Raise(); }
  /// Starts shrinking; the shield is hidden when it has.
  void Deactivate();
  void DamageTaken(float damage) { OnDamageTaken.Raise(damage); }

 private:
  Routine Scale(Vec3 from, Vec3 to, bool hideAtEnd);
  RoutineHandle scaling_;
};

}  // namespace tc
