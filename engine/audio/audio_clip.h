#pragma once
// A sound as the game holds it: mono 16-bit samples, made from a recipe when first needed.
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/serialize.h"

namespace tc {

struct AudioRecipe;

/// Which volume slider a clip answers to.
enum class AudioCategory { Effect, Music };
TC_ENUM(AudioCategory, Effect, Music)

/// PCM of one sound effect or music loop ("audio" assets, content/audio/<name>.json). A clip
/// from a recipe knows its length at once and synthesises its samples only when they are
/// needed (the first play on a sound device, or Prepare on a worker), so runs without sound and
/// loops that never play cost nothing. Only the main thread calls it.
class AudioClip : public Asset {
 public:
  static constexpr const char* kAssetKind = "audio";
  static constexpr int kSampleRate = 44100;  // samples per second

  AudioClip();
  ~AudioClip() override;
  AudioClip(AudioClip&&) noexcept;
  AudioClip& operator=(AudioClip&&) noexcept;

  /// Mono. A clip made in code fills this; one from a recipe has it empty until Samples().
  mutable std::vector<int16_t> samples;
  int sampleRate = kSampleRate;
  AudioCategory category = AudioCategory::Effect;
  /// Rendered so its end runs into its start without a seam (music).
  bool loopable = false;
  /// The recipe it came from.
  std::string file;

  /// Makes the samples from `recipe` on first need; length, category and looping are known now.
  void SetRecipe(const AudioRecipe& recipe);
  /// Samples the clip holds once made.
  size_t length() const;
  /// Length in seconds at normal pitch.
  float duration() const {
    return sampleRate > 0 ? static_cast<float>(length()) / static_cast<float>(sampleRate) : 0.0f;
  }
  /// The samples; synthesised here if not made yet (waiting for Prepare's worker if it runs).
  const std::vector<int16_t>& Samples() const;
  /// Starts synthesising on a worker thread; nothing when made or under way.
  void Prepare() const;
  /// True once the samples are there: Samples() neither synthesises nor waits.
  bool IsReady() const;

 private:
  mutable std::unique_ptr<AudioRecipe> recipe_;  // until the samples are made
  size_t recipeLength_ = 0;
  mutable std::future<std::vector<int16_t>> making_;
};

}  // namespace tc
