#include "game/animation/anim_receivers.h"

#include <cstring>
#include <functional>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace tc {

TC_REGISTER_COMPONENT(AnimTriggerAbility);
TC_REGISTER_COMPONENT(AnimPlaySfx);
TC_REGISTER_COMPONENT(PitchRandomizer);
TC_REGISTER_COMPONENT(PlayRandomSoundOnSkill);

// ---- skills by name ------------------------------------------------------------------

Skill* AnimTriggerAbility::Find(const std::string& abilityName) {
  for (NamedAbility& entry : abilities)
    if (entry.name == abilityName) return entry.ability.Get();
  // A clip sends its events on every pass: once is enough to point at the bad name.
  std::string text = "Ability " + abilityName + " not found on " + object().name;
  Log::ErrorOnce("anim-ability:" + object().Path() + ":" + abilityName, text);
  return nullptr;
}

void AnimTriggerAbility::UseAbility(std::string abilityName) {
  if (Skill* skill = Find(abilityName)) skill->Use();
}

void AnimTriggerAbility::AnimationNextAbility(std::string abilityName) {
  if (Skill* skill = Find(abilityName)) skill->AnimationNext();
}

// ---- sounds --------------------------------------------------------------------------

void AnimPlaySfx::PlaySfx(std::string sfxName) {
  if (!soundPlayer) soundPlayer = GetComponent<AudioSource>();
  for (NamedSound& entry : sounds)
    if (entry.name == sfxName) {
      if (AudioSource* player = soundPlayer.Get(); player && entry.sound) player->PlayOneShot(entry.sound, entry.volume);
      return;
    }
  std::string text = object().Path() + ": no sound named " + sfxName + " to play";
  Log::WarningOnce(text, text);
}

void SoundRandom::Seed(const SceneObject& object) {
  // Not the object's id nor the frame count: both run on across the runs of one process, and a
  // replay must sound (and digest) the same every time. Where it stands tells spawned copies apart.
  const Vec3 at = object.position();
  uint32_t x = 0, y = 0;
  std::memcpy(&x, &at.x, sizeof x);
  std::memcpy(&y, &at.y, sizeof y);
  state_ = Random::CurrentSeed() * 0x100000001B3ull ^ std::hash<std::string>{}(object.Path()) ^
           (static_cast<uint64_t>(x) << 32 | y) ^ 0x50D5ull;
}

namespace {
uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

// 24 bits: over 2^24 - 1 both ends can come out, over 2^24 the top one cannot.
float SoundRandom::Next() { return static_cast<float>(SplitMix(state_) >> 40) / 16777215.0f; }
float SoundRandom::NextBelowOne() { return static_cast<float>(SplitMix(state_) >> 40) / 16777216.0f; }

void PitchRandomizer::FirstFrame() {
  if (!target) target = GetComponent<AudioSource>();
  AudioSource* source = target.Get();
  if (!source) return;
  SoundRandom draw;
  draw.Seed(object());
  source->pitch = randomRangeLow + (randomRangeHigh - randomRangeLow) * draw.Next();
}

void PlayRandomSoundOnSkill::FirstFrame() {
  random_.Seed(object());
  for (Ref<Skill>& s : targetSkills)
    if (Skill* skill = s.Get()) skill->OnUse.Add(this, [this] { SkillUsed(); });
  cooldownNow_ = cooldown;
}

void PlayRandomSoundOnSkill::Frame() {
  if (cooldownNow_ > 0) cooldownNow_ -= Time::frameTime;
}

void PlayRandomSoundOnSkill::SkillUsed() {
  if (random_.NextBelowOne() >= playSoundChance || cooldownNow_ > 0) return;
  if (!sounds.empty()) {
    size_t pick = static_cast<size_t>(random_.NextBelowOne() * static_cast<float>(sounds.size()));
    if (pick >= sounds.size()) pick = sounds.size() - 1;
    if (AudioSource* player = soundPlayer.Get(); player && sounds[pick]) player->PlayOneShot(sounds[pick]);
  }
  cooldownNow_ = cooldown;
}

}  // namespace tc
