#pragma once
// A sound as the game holds it: mono 16-bit samples made from a recipe at start-up.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/serialize.h"

namespace tc {

/// Which volume slider a clip answers to.
enum class AudioCategory { Effect, Music };
TC_ENUM(AudioCategory, Effect, Music)

/// Synthesised PCM of one sound effect or music loop ("audio" assets, content/audio/<name>.json).
class AudioClip : public Asset {
 public:
  static constexpr const char* kAssetKind = "audio";
  static constexpr int kSampleRate = 44100;  // samples per second

  std::vector<int16_t> samples;  ///< mono
  int sampleRate = kSampleRate;
  AudioCategory category = AudioCategory::Effect;
  /// Rendered so its end runs into its start without a seam (music).
  bool loopable = false;
  /// The recipe it came from.
  std::string file;

  /// Length in seconds at normal pitch.
  float duration() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
  }
};

}  // namespace tc
