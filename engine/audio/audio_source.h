#pragma once
// A sound emitter on a scene object: one main clip with play and stop, plus overlapping one-shots.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component.h"

namespace tc {

/// Plays its clip through the world's AudioSystem. Fields apply at the next Play; SetVolume
/// also changes the sound already playing. Disabling or destroying it silences all it plays.
class AudioSource : public Component {
  TC_COMPONENT(AudioSource, Component)
 public:
  AssetRef<AudioClip> clip;
  float volume = 1;  ///< 0..1
  float pitch = 1;   ///< playback speed factor: 2 is an octave up and half as long
  bool loop = false;
  bool playOnAwake = false;  ///< play the clip each time the source becomes enabled and active

  template <class D>
  static void Describe(D& d) {
    d.Field("clip", &AudioSource::clip);
    d.Field("volume", &AudioSource::volume);
    d.Field("pitch", &AudioSource::pitch);
    d.Field("loop", &AudioSource::loop);
    d.Field("playOnAwake", &AudioSource::playOnAwake);
    d.Method("Play", &AudioSource::Play);
    d.Method("Stop", &AudioSource::Stop);
  }

  /// Plays `clip` from its start, cutting off what the main clip was playing.
  void Play();
  /// Stops the main clip; one-shots play on.
  void Stop();
  /// True while the main clip plays.
  bool IsPlaying() const;
  /// Plays `shot` once at volume × `volumeScale`, overlapping whatever plays.
  void PlayOneShot(const AssetRef<AudioClip>& shot, float volumeScale = 1);
  void PlayOneShot(const AudioClip* shot, float volumeScale = 1);
  /// Sets `volume` and applies it to the main clip now playing.
  void SetVolume(float newVolume);

  /// Starts the clip when playOnAwake is set.
  void Enabled() override;
  /// Silences the main clip and every one-shot.
  void Disabled() override;
  void Destroyed() override;

 private:
  AudioSystem::PlayOptions Options(float volumeScale, bool oneShot) const;
  void StopEverything();

  AudioSystem::VoiceId voice_ = 0;
  std::vector<AudioSystem::VoiceId> oneShots_;
};

}  // namespace tc
