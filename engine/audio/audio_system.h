#pragma once
// The sound service of a world: volumes, the voices that play, and the output device when
// there is one. Without a device (headless runs, CI) voices run on the frame clock and every
// play request is logged, so tests read what would have been heard.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"

namespace tc {

/// One request to play a clip, as tests and headless summaries read it.
struct PlayRequest {
  uint64_t voice = 0;  ///< 0 when the request was refused (no free voice)
  long frame = 0;      ///< Time::frameCount when asked
  std::string clip;
  std::string source;  ///< path of the object that asked, if any
  float volume = 1;    ///< the request's own volume, before the sliders
  float pitch = 1;
  bool loop = false;
  bool oneShot = false;
  AudioCategory category = AudioCategory::Effect;
};

/// Mixes voices through SDL_mixer once OpenDevice succeeded; otherwise keeps them as state.
class AudioSystem : public WorldSystem {
 public:
  using VoiceId = uint64_t;
  /// Voices that may sound at once; more are refused with a warning.
  static constexpr int kMaxVoices = 32;
  /// Play requests kept for reading (older ones are dropped; playCount() keeps counting).
  static constexpr size_t kPlayLogLimit = 1024;
  /// Pitch is applied in steps of 1/100 and kept within these factors.
  static constexpr float kMinPitch = 0.25f;
  static constexpr float kMaxPitch = 4.0f;

  /// What a voice plays with.
  struct PlayOptions {
    float volume = 1;  ///< 0..1, times the master and category sliders
    float pitch = 1;   ///< playback speed factor (2: an octave up, half as long)
    bool loop = false;
    bool oneShot = false;
    std::string source;
  };

  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  /// Opens the output device (SDL audio + SDL_mixer). False, logged, when there is none; the
  /// system then carries on without sound. Headless runs never call this.
  bool OpenDevice();
  void CloseDevice();
  bool HasDevice() const;

  /// Sliders, each 0..1 (clamped). A voice's loudness is its volume × master × its category.
  void SetMasterVolume(float volume);
  void SetMusicVolume(float volume);
  void SetEffectsVolume(float volume);
  float masterVolume() const { return master_; }
  float musicVolume() const { return music_; }
  float effectsVolume() const { return effects_; }

  /// Holds every voice where it is (focus lost, pause); voices started meanwhile still play.
  void Pause();
  void Resume();
  bool IsPaused() const { return paused_; }
  /// The window lost (false) or regained (true) focus. Losing it pauses the sound; it comes back
  /// at the first frame that has focus and running game time, so a run that paused itself on
  /// losing focus stays silent until the player resumes it.
  void SetFocused(bool focused);
  /// True while the sound waits for focus and game time to come back.
  bool IsHeldForFocus() const { return heldForFocus_; }

  /// Starts a voice; 0 when refused (every voice busy).
  VoiceId Play(const AudioClip& clip, const PlayOptions& options);
  void Stop(VoiceId voice);
  void StopAll();
  bool IsPlaying(VoiceId voice) const;
  /// Changes a playing voice's own volume (0..1).
  void SetVoiceVolume(VoiceId voice, float volume);
  size_t PlayingCount() const;
  /// A playing voice's loudness after the sliders (volume × master × category), 0 when not playing.
  float VoiceLoudness(VoiceId voice) const;

  /// The latest play requests, oldest first.
  const std::deque<PlayRequest>& playLog() const { return playLog_; }
  /// Every play request since the system began (or the last ClearPlayLog).
  uint64_t playCount() const { return playCount_; }
  void ClearPlayLog();

  /// Ends finished voices; without a device, advances them by the frame's real time. Sound held
  /// for focus comes back here.
  void BeginFrame() override;

 private:
  struct Voice {
    VoiceId id = 0;
    const AudioClip* clip = nullptr;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    double remaining = 0;  // seconds, without a device
    int channel = -1;      // mixer channel, with a device
    bool waiting = false;  // with a device: its clip's samples are still being made
  };
  struct Device;

  /// Puts the voice on a mixer channel; false when none is free or the clip cannot be used.
  bool StartOnDevice(Voice& v);
  void ApplyVolume(const Voice& v) const;
  float Loudness(const Voice& v) const;
  bool VoiceAlive(const Voice& v) const;
  const Voice* FindVoice(VoiceId id) const;

  std::vector<Voice> voices_;
  VoiceId nextVoice_ = 1;
  float master_ = 1, music_ = 1, effects_ = 1;
  bool paused_ = false;
  bool focused_ = true;
  bool heldForFocus_ = false;
  std::vector<VoiceId> heldByPause_;  // voices that were playing when Pause was called
  std::deque<PlayRequest> playLog_;
  uint64_t playCount_ = 0;
  std::unique_ptr<Device> device_;
};

}  // namespace tc
