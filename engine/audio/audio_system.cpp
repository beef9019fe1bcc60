/*
 * Plays clips as numbered voices, on SDL_mixer channels when a device is open and otherwise as
 * bookkeeping that runs down with time. Play makes a voice, and BeginFrame, which has to run once
 * per frame, starts those that waited for samples, counts down the silent ones and removes the
 * finished. Volume, stop and pause calls find a voice by its id and touch a channel only if that
 * voice still owns it. Converted sounds are cached in the device by clip and pitch.
 */
#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace tc {
namespace {

constexpr int kPitchSteps = 100;      // pitch variants are cached per 1/100 of playback speed
constexpr size_t kMaxCachedChunks = 256;
constexpr int kDeviceRate = AudioClip::kSampleRate;  // Hz asked of the device
constexpr int kDeviceBufferFrames = 1024;            // about 23 ms at 44.1 kHz

// Nearby speeds share one key: 1.004 becomes 100 and 1.006 becomes 101.
int PitchKey(float pitch) { return static_cast<int>(std::lround(pitch * kPitchSteps)); }

/// The clip at another speed, by linear interpolation; a loopable clip wraps at its end.
std::vector<int16_t> Resample(const AudioClip& clip, float pitch) {
  const std::vector<int16_t>& in = clip.Samples();
  if (PitchKey(pitch) == kPitchSteps || in.size() < 2) return in;
  // A higher pitch gives fewer samples: 1000 of them at pitch 2 become 500, which play in half the
  // time.
  const size_t n = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(in.size()) / pitch));
  std::vector<int16_t> out(n);
  for (size_t i = 0; i < n; ++i) {
    double x = static_cast<double>(i) * pitch;
    size_t j = static_cast<size_t>(x);
    double f = x - static_cast<double>(j);
    size_t j0 = std::min(j, in.size() - 1);
    // The last sample blends into the first for a loop, so the seam stays smooth; other clips hold
    // their last sample.
    size_t j1 = clip.loopable ? (j + 1) % in.size() : std::min(j + 1, in.size() - 1);
    out[i] = static_cast<int16_t>(std::lround(in[j0] * (1.0 - f) + in[j1] * f));
  }
  return out;
}

/// A RIFF/WAVE image of mono 16-bit PCM, for SDL_mixer to convert to the device's format.
std::vector<uint8_t> WavImage(const std::vector<int16_t>& pcm, int rate) {
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
  std::vector<uint8_t> w(44 + static_cast<size_t>(dataBytes));
  size_t at = 0;
  auto put = [&](uint32_t v, int bytes) {
    // Writes the low byte first, as WAV requires, whatever the byte order of the machine.
    for (int i = 0; i < bytes; ++i) w[at++] = static_cast<uint8_t>(v >> (8 * i));
  };
  auto tag = [&](const char (&t)[5]) {
    for (int i = 0; i < 4; ++i) w[at++] = static_cast<uint8_t>(t[i]);
  };
  tag("RIFF");
  // The size field leaves out the 8 bytes of the tag and the field itself, so it is the 44-byte
  // header less 8, plus the data.
  put(36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(static_cast<uint32_t>(rate), 4);
  put(static_cast<uint32_t>(rate) * 2, 4);  // bytes per second
  put(2, 2);                                // bytes per frame
  put(16, 2);                               // bits per sample
  tag("data");
  put(dataBytes, 4);
  for (int16_t s : pcm) put(static_cast<uint16_t>(s), 2);
  return w;
}

}  // namespace

/// The open SDL_mixer device and the chunks made for it.
struct AudioSystem::Device {
  // The pitch is part of the key because the mixer does not change speed itself: each speed of a
  // clip needs its own resampled chunk.
  std::map<std::pair<const AudioClip*, int>, Mix_Chunk*> chunks;
  // Holds the voice last started on each channel. The mixer hands channels out again once they
  // fall silent, so an older voice has to compare its id here before it acts on its channel.
  std::vector<VoiceId> channelOwner = std::vector<VoiceId>(kMaxVoices, 0);

  ~Device() {
    // Channels are halted first so that none still plays from a chunk being freed, and the mixer
    // closes only after its chunks are gone.
    Mix_HaltChannel(-1);
    for (auto& [key, chunk] : chunks) Mix_FreeChunk(chunk);
    chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch) {
    auto key = std::make_pair(&clip, PitchKey(pitch));
    if (auto it = chunks.find(key); it != chunks.end()) return it->second;
    // The limit triggers a clear-out and is not a hard cap, since chunks still being played stay.
    if (chunks.size() >= kMaxCachedChunks) Evict();
    std::vector<uint8_t> wav = WavImage(Resample(clip, pitch), clip.sampleRate);
    // The mixer converts the image into a buffer of its own, so `wav` may end with this call. The
    // final 1 makes it close the SDL_RWops as well.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) {
      Log::WarningOnce("audio-chunk:" + clip.assetName,
                       "sound '" + clip.assetName + "' could not be prepared: " + std::string(Mix_GetError()));
      return nullptr;
    }
    chunks.emplace(key, chunk);
    return chunk;
  }

  /// Frees the chunks no channel is playing.
  void Evict() {
    for (auto it = chunks.begin(); it != chunks.end();) {
      bool inUse = false;
      // A channel still reports its last chunk after it has finished, so it must also be playing.
      // Paused channels count as playing and keep their chunks.
      for (int ch = 0; ch < kMaxVoices && !inUse; ++ch) inUse = Mix_Playing(ch) && Mix_GetChunk(ch) == it->second;
      if (inUse) {
        ++it;
      } else {
        Mix_FreeChunk(it->second);
        it = chunks.erase(it);
      }
    }
  }
};

AudioSystem::AudioSystem(World& world) { (void)world; }

AudioSystem::~AudioSystem() { CloseDevice(); }

// Does nothing when a device is open already. Voices begun without one are not moved onto it; they
// run on silently until they end.
bool AudioSystem::OpenDevice() {
  if (device_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning("no sound device: {}", SDL_GetError());
    return false;
  }
  // The device may settle on another rate or channel count, and the mixer converts chunks to that
  // format as they load.
  if (Mix_OpenAudioDevice(kDeviceRate, AUDIO_S16SYS, 2, kDeviceBufferFrames, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    Log::Warning("no sound device: {}", Mix_GetError());
    // Undoes the SDL_InitSubSystem above, so a failed attempt can be repeated later.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kMaxVoices);
  device_ = std::make_unique<Device>();
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  Log::Info("sound device open: {} Hz, {} channels", rate, channels);
  if (paused_) Mix_Pause(-1);
  return true;
}

void AudioSystem::CloseDevice() {
  if (!device_) return;
  device_.reset();
  // Voices on the mixer (or waiting for it) end with it; those kept as state go on.
  std::erase_if(voices_, [](const Voice& v) { return v.channel >= 0 || v.waiting; });
}

bool AudioSystem::HasDevice() const { return device_ != nullptr; }

void AudioSystem::SetMasterVolume(float volume) {
  master_ = std::clamp(volume, 0.0f, 1.0f);
  for (const Voice& v : voices_) ApplyVolume(v);
}
void AudioSystem::SetMusicVolume(float volume) {
  music_ = std::clamp(volume, 0.0f, 1.0f);
  for (const Voice& v : voices_) ApplyVolume(v);
}
void AudioSystem::SetEffectsVolume(float volume) {
  effects_ = std::clamp(volume, 0.0f, 1.0f);
  for (const Voice& v : voices_) ApplyVolume(v);
}

// Anything that is not music follows the effects volume. A voice at 0.5 with master 0.8 and
// effects 0.5 comes out at 0.2.
float AudioSystem::Loudness(const Voice& v) const {
  float category = v.clip && v.clip->category == AudioCategory::Music ? music_ : effects_;
  return v.volume * master_ * category;
}

void AudioSystem::ApplyVolume(const Voice& v) const {
  // The mixer counts volume from 0 to 128, so a loudness of 0.2 becomes 26.
  if (device_ && v.channel >= 0 && device_->channelOwner[static_cast<size_t>(v.channel)] == v.id)
    Mix_Volume(v.channel, static_cast<int>(std::lround(Loudness(v) * MIX_MAX_VOLUME)));
}

void AudioSystem::Pause() {
  if (paused_) return;
  paused_ = true;
  heldByPause_.clear();
  // The voices present now are noted by id, so a sound started during the pause, such as a menu
  // click, is not held and can be heard.
  for (const Voice& v : voices_) heldByPause_.push_back(v.id);
  if (device_) Mix_Pause(-1);
}

void AudioSystem::Resume() {
  if (!paused_) return;
  paused_ = false;
  heldByPause_.clear();
  if (device_) Mix_Resume(-1);
}

// Losing focus pauses at once, but regaining it is only noted here; BeginFrame does the resuming.
// heldForFocus_ marks the pause as made here, so a repeated loss of focus changes nothing.
void AudioSystem::SetFocused(bool focused) {
  focused_ = focused;
  if (focused || heldForFocus_) return;
  // A pause already in force is someone else's; focus coming back must not end it.
  if (paused_) return;
  heldForFocus_ = true;
  Pause();
}

// A waiting voice lives as long as the device does, and one on a channel while it owns that
// channel and the channel plays. A voice without a channel lives by its loop flag or its remaining
// seconds.
bool AudioSystem::VoiceAlive(const Voice& v) const {
  if (v.waiting) return device_ != nullptr;
  if (v.channel >= 0)
    return device_ && device_->channelOwner[static_cast<size_t>(v.channel)] == v.id && Mix_Playing(v.channel);
  return v.loop || v.remaining > 0;
}

const AudioSystem::Voice* AudioSystem::FindVoice(VoiceId id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

AudioSystem::VoiceId AudioSystem::Play(const AudioClip& clip, const PlayOptions& options) {
  // Finished voices are cleared first, so they do not use up places under the voice limit below.
  std::erase_if(voices_, [this](const Voice& v) { return !VoiceAlive(v); });
  PlayRequest req;
  req.frame = Time::frameCount;
  req.clip = clip.assetName;
  req.source = options.source;
  req.volume = std::clamp(options.volume, 0.0f, 1.0f);
  req.pitch = options.pitch;
  req.loop = options.loop;
  req.oneShot = options.oneShot;
  req.category = clip.category;

  // The negated range also catches NaN. A NaN or infinite pitch becomes 1, since clamping a NaN
  // would not give a usable number.
  if (!(options.pitch >= kMinPitch && options.pitch <= kMaxPitch)) {
    Log::WarningOnce("audio-pitch", fmt::format("sound pitch {} is outside {} to {}; it is clamped", options.pitch,
                                                kMinPitch, kMaxPitch));
    req.pitch = std::clamp(std::isfinite(options.pitch) ? options.pitch : 1.0f, kMinPitch, kMaxPitch);
  }
  // Rounded to the steps of the chunk cache, so the log and the voice show the speed really
  // played: 1.234 becomes 1.23.
  req.pitch = static_cast<float>(PitchKey(req.pitch)) / kPitchSteps;

  // All paths out of Play end here, so a request that made no sound is logged too, with voice 0.
  // It may run only once per call because it moves `req` away. playCount_ goes on rising after old
  // log entries are dropped.
  auto record = [&](VoiceId id) {
    req.voice = id;
    playLog_.push_back(std::move(req));
    if (playLog_.size() > kPlayLogLimit) playLog_.pop_front();
    ++playCount_;
    return id;
  };

  if (clip.length() == 0) return record(0);
  if (voices_.size() >= static_cast<size_t>(kMaxVoices)) {
    Log::WarningOnce("audio-voices", fmt::format("all {} sound voices are busy; further sounds are dropped", kMaxVoices));
    return record(0);
  }
  Voice v;
  v.id = nextVoice_++;
  v.clip = &clip;
  v.volume = req.volume;
  v.pitch = req.pitch;
  v.loop = req.loop;
  // A clip of 3 seconds at pitch 2 lasts 1.5. Only voices without a channel are timed by this.
  v.remaining = clip.duration() / v.pitch;
  if (device_) {
    if (clip.IsReady()) {
      if (!StartOnDevice(v)) return record(0);
    } else {
      // Its samples are made on a worker; the voice starts at the first frame they are there,
      // and counts as playing meanwhile, so the frame that asked for it does not wait.
      clip.Prepare();
      v.waiting = true;
    }
  }
  voices_.push_back(v);
  // A channel keeps the volume of its previous sound, so it has to be set for the new voice, and
  // only after StartOnDevice has recorded the owner that ApplyVolume checks.
  ApplyVolume(voices_.back());
  return record(v.id);
}

bool AudioSystem::StartOnDevice(Voice& v) {
  Mix_Chunk* chunk = device_->ChunkFor(*v.clip, v.pitch);
  int ch = chunk ? Mix_PlayChannel(-1, chunk, v.loop ? -1 : 0) : -1;
  // A channel beyond the owner table could not be tracked, so it is halted and the start counts as
  // failed.
  if (ch < 0 || ch >= kMaxVoices) {
    if (ch >= 0) Mix_HaltChannel(ch);
    return false;
  }
  v.channel = ch;
  v.waiting = false;
  device_->channelOwner[static_cast<size_t>(ch)] = v.id;
  // A voice the pause holds stays held when its sound arrives.
  if (paused_ && std::find(heldByPause_.begin(), heldByPause_.end(), v.id) != heldByPause_.end()) Mix_Pause(ch);
  return true;
}

void AudioSystem::Stop(VoiceId voice) {
  for (auto it = voices_.begin(); it != voices_.end(); ++it) {
    if (it->id != voice) continue;
    if (device_ && it->channel >= 0 && device_->channelOwner[static_cast<size_t>(it->channel)] == voice) {
      // The owner is cleared so the channel no longer counts as this voice's.
      device_->channelOwner[static_cast<size_t>(it->channel)] = 0;
      Mix_HaltChannel(it->channel);
    }
    voices_.erase(it);
    return;
  }
}

// Stop erases the voice it is given, so the list shrinks with each pass until it is empty.
void AudioSystem::StopAll() {
  while (!voices_.empty()) Stop(voices_.back().id);
}

bool AudioSystem::IsPlaying(VoiceId voice) const {
  const Voice* v = FindVoice(voice);
  return v && VoiceAlive(*v);
}

void AudioSystem::SetVoiceVolume(VoiceId voice, float volume) {
  for (Voice& v : voices_)
    if (v.id == voice) {
      v.volume = std::clamp(volume, 0.0f, 1.0f);
      ApplyVolume(v);
    }
}

size_t AudioSystem::PlayingCount() const {
  return static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(), [this](const Voice& v) { return VoiceAlive(v); }));
}

float AudioSystem::VoiceLoudness(VoiceId voice) const {
  const Voice* v = FindVoice(voice);
  return v && VoiceAlive(*v) ? Loudness(*v) : 0.0f;
}

void AudioSystem::ClearPlayLog() {
  playLog_.clear();
  playCount_ = 0;
}

void AudioSystem::BeginFrame() {
  // The focus pause ends only when focus is back and game time runs, so a game whose time scale is
  // 0 stays silent until it moves again.
  if (heldForFocus_ && focused_ && Time::timeScale > 0) {
    heldForFocus_ = false;
    Resume();
  }
  // Voices whose samples are made now start sounding.
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (!it->waiting || !it->clip->IsReady()) {
      ++it;
    } else if (StartOnDevice(*it)) {
      ApplyVolume(*it);
      ++it;
    } else {
      // A voice the device cannot start is dropped here, and its id then reads as not playing.
      it = voices_.erase(it);
    }
  }
  for (Voice& v : voices_) {
    // Only voices without a channel are timed here, in real frame time; the mixer tracks the rest.
    // Those held by a pause keep their remaining seconds, while voices started during it run down.
    if (v.channel >= 0 || v.loop || v.waiting) continue;
    bool held = paused_ && std::find(heldByPause_.begin(), heldByPause_.end(), v.id) != heldByPause_.end();
    if (!held) v.remaining -= Time::realFrameTime;
  }
  std::erase_if(voices_, [this](const Voice& v) { return !VoiceAlive(v); });
}

}  // namespace tc
