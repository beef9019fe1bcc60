#pragma once
// A timed pause inside a skill.
#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "game/skills/skill_action.h"

namespace tc {

/// Waits `nothingTime` seconds, then completes; plays its sound and particles at the start.
class ActionNothing : public SkillAction {
  TC_COMPONENT(ActionNothing, SkillAction)
  float nothingTime = 0;  // seconds
  Ref<AudioSource> soundPlayer;
  AssetRef<AudioClip> soundClip;
  Ref<ParticleSystem> particles;

  template <class D>
  static void Describe(D& d) {
    SkillAction::Describe(d);
    d.Field("nothingTime", &ActionNothing::nothingTime);
    d.Field("soundPlayer", &ActionNothing::soundPlayer);
    d.Field("soundClip", &ActionNothing::soundClip);
    d.Field("particles", &ActionNothing::particles);
  }

  void Execute() override;
  void Complete() override { OnComplete.Raise(); }

 private:
  Routine Wait();
};

}  // namespace tc
