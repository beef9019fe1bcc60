/*
 * Starts, stops and scales sounds for one scene object and leaves the playing itself to the
 * world's AudioSystem. What it keeps are voice ids: voice_ for the main clip, where 0 means none,
 * and oneShots_ for overlapping sounds. Both kinds of play take their settings from Options, and
 * disabling or destroying the component stops both.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/serialize.h"

namespace tc {

TC_REGISTER_COMPONENT(AudioSource);

AudioSystem::PlayOptions AudioSource::Options(float volumeScale, bool oneShot) const {
  AudioSystem::PlayOptions o;
  // A scale above 1 can lift a quiet source, but not past full: volume 0.5 with scale 3 gives 1.
  o.volume = std::clamp(volume * volumeScale, 0.0f, 1.0f);
  o.pitch = pitch;
  o.loop = oneShot ? false : loop;
  o.oneShot = oneShot;
  o.source = ObjectPathOf(&object());
  return o;
}

void AudioSource::Play() {
  AudioSystem& audio = world().System<AudioSystem>();
  if (voice_) audio.Stop(voice_);
  // Cleared before the clip test, so a Play without a clip leaves no stale id behind.
  voice_ = 0;
  if (!clip) {
    std::string path = ObjectPathOf(&object());
    Log::WarningOnce("audio-source-clip:" + path,
                     "AudioSource on " + path + " has no clip to play" +
                         (clip.name().empty() ? std::string() : " ('" + clip.name() + "' was not found)"));
    return;
  }
  voice_ = audio.Play(*clip, Options(1, false));
}

void AudioSource::Stop() {
  if (!voice_) return;
  if (AudioSystem* audio = world().FindSystem<AudioSystem>()) audio->Stop(voice_);
  voice_ = 0;
}

bool AudioSource::IsPlaying() const {
  AudioSystem* audio = world().FindSystem<AudioSystem>();
  return voice_ && audio && audio->IsPlaying(voice_);
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& shot, float volumeScale) { PlayOneShot(shot.Get(), volumeScale); }

void AudioSource::PlayOneShot(const AudioClip* shot, float volumeScale) {
  if (!shot) return;
  AudioSystem& audio = world().System<AudioSystem>();
  // Ids of finished one-shots are dropped first, so the list does not grow with every shot fired.
  std::erase_if(oneShots_, [&](AudioSystem::VoiceId v) { return !audio.IsPlaying(v); });
  // An id of 0 means nothing was started, so it is not kept.
  if (AudioSystem::VoiceId v = audio.Play(*shot, Options(volumeScale, true))) oneShots_.push_back(v);
}

void AudioSource::SetVolume(float newVolume) {
  volume = std::clamp(newVolume, 0.0f, 1.0f);
  if (voice_)
    if (AudioSystem* audio = world().FindSystem<AudioSystem>()) audio->SetVoiceVolume(voice_, volume);
}

void AudioSource::Enabled() {
  if (playOnAwake) Play();
}

void AudioSource::Disabled() { StopEverything(); }

void AudioSource::Destroyed() { StopEverything(); }

void AudioSource::StopEverything() {
  Stop();
  if (AudioSystem* audio = world().FindSystem<AudioSystem>())
    for (AudioSystem::VoiceId v : oneShots_) audio->Stop(v);
  oneShots_.clear();
}

}  // namespace tc
