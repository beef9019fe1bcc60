#pragma once
// Receivers of the clips' animation events: skills used or released by name, sounds by name.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/skills/skill.h"

namespace tc {

/// A skill known by a name that clips use.
struct NamedAbility {
  TC_RECORD(NamedAbility)
  std::string name;
  Ref<Skill> ability;

  template <class D>
  static void Describe(D& d) {
    d.Field("name", &NamedAbility::name);
    d.Field("ability", &NamedAbility::ability);
  }
};

/// A sound known by a name that clips use, with its volume.
struct NamedSound {
  TC_RECORD(NamedSound)
  std::string name;
  AssetRef<AudioClip> sound;
  float volume = 1;

  template <class D>
  static void Describe(D& d) {
    d.Field("name", &NamedSound::name);
    d.Field("sound", &NamedSound::sound);
    d.Field("volume", &NamedSound::volume);
  }
};

/// Beside the Animator, so its clips' events reach it: uses a skill, or releases the next step
/// of a skill that waits for its animation, by the name of its first entry in `abilities`
/// (exact, case-sensitive). A name without an entry is an error, logged once per object and
/// name, and nothing else happens.
class AnimTriggerAbility : public Component {
  TC_COMPONENT(AnimTriggerAbility, Component)
  std::vector<NamedAbility> abilities;

  template <class D>
  static void Describe(D& d) {
    d.Field("abilities", &AnimTriggerAbility::abilities);
    d.Method("UseAbility", &AnimTriggerAbility::UseAbility);
    d.Method("AnimationNextAbility", &AnimTriggerAbility::AnimationNextAbility);
  }

  void UseAbility(std::string abilityName);
  void AnimationNextAbility(std::string abilityName);

 private:
  Skill* Find(const std::string& abilityName);
};

/// Beside the Animator: plays the first entry of `sounds` with the event's name once on
/// `soundPlayer` (its own audio source when empty) at the entry's volume. A name without an
/// entry is warned about once and plays nothing.
class AnimPlaySfx : public Component {
  TC_COMPONENT(AnimPlaySfx, Component)
  std::vector<NamedSound> sounds;
  Ref<AudioSource> soundPlayer;

  template <class D>
  static void Describe(D& d) {
    d.Field("sounds", &AnimPlaySfx::sounds);
    d.Field("soundPlayer", &AnimPlaySfx::soundPlayer);
    d.Method("PlaySfx", &AnimPlaySfx::PlaySfx);
  }

  void PlaySfx(std::string sfxName);
};

/// Fractions from a sound's own stream: seeded by the game's seed and the object, so
/// sounds never shift the game's random sequence (nor replays with it).
class SoundRandom {
 public:
  /// From the game's seed, the object's path and where it stands.
  void Seed(const SceneObject& object);
  /// In [0, 1], both included.
  float Next();
  /// In [0, 1): 1 never comes out.
  float NextBelowOne();

 private:
  uint64_t state_ = 0;
};

/// Gives an audio source (its own when `target` is empty) a random pitch between the two
/// bounds, both included, on its first frame.
class PitchRandomizer : public Component {
  TC_COMPONENT(PitchRandomizer, Component)
  Ref<AudioSource> target;
  float randomRangeLow = 0.8f;
  float randomRangeHigh = 1.2f;

  template <class D>
  static void Describe(D& d) {
    d.Field("target", &PitchRandomizer::target);
    d.Field("randomRangeLow", &PitchRandomizer::randomRangeLow);
    d.Field("randomRangeHigh", &PitchRandomizer::randomRangeHigh);
  }

  void FirstFrame() override;
};

/// On every use of a skill of `targetSkills`, plays one of `sounds`, chosen at random, with
/// the chance `playSoundChance` (0 to 1), at most once per `cooldown` seconds and never during
/// the first `cooldown` seconds.
class PlayRandomSoundOnSkill : public Component {
  TC_COMPONENT(PlayRandomSoundOnSkill, Component)
  std::vector<Ref<Skill>> targetSkills;
  float playSoundChance = 0;
  Ref<AudioSource> soundPlayer;
  std::vector<AssetRef<AudioClip>> sounds;
  float cooldown = 0;  // seconds

  template <class D>
  static void Describe(D& d) {
    d.Field("targetSkills", &PlayRandomSoundOnSkill::targetSkills);
    d.Field("playSoundChance", &PlayRandomSoundOnSkill::playSoundChance);
    d.Field("soundPlayer", &PlayRandomSoundOnSkill::soundPlayer);
    d.Field("sounds", &PlayRandomSoundOnSkill::sounds);
    d.Field("cooldown", &PlayRandomSoundOnSkill::cooldown);
    d.Field("cooldownNow", &PlayRandomSoundOnSkill::cooldownNow_);
  }

  void FirstFrame() override;
  void Frame() override;
  float cooldownNow() const { return cooldownNow_; }

 private:
  void SkillUsed();
  float cooldownNow_ = 0;
  SoundRandom random_;
};


}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
