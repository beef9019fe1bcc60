#include "engine/audio/audio_clip.h"

#include <chrono>

#include "engine/audio/audio_recipe.h"
#include "engine/audio/audio_synth.h"

namespace tc {
namespace {

std::vector<int16_t> Synthesize(const AudioRecipe& recipe) {
  AudioClip made;
  SynthesizeAudio(recipe, made);
  return std::move(made.samples);
}

}  // namespace

AudioClip::AudioClip() = default;

// A worker still making samples finishes first (the future's destructor waits for it).
AudioClip::~AudioClip() = default;
AudioClip::AudioClip(AudioClip&&) noexcept = default;
AudioClip& AudioClip::operator=(AudioClip&&) noexcept = default;

void AudioClip::SetRecipe(const AudioRecipe& recipe) {
  if (making_.valid()) making_.wait();
  making_ = {};
  samples.clear();
  recipe_ = std::make_unique<AudioRecipe>(recipe);
  recipeLength_ = RecipeSampleCount(recipe);
  sampleRate = kSampleRate;
  category = recipe.category;
  loopable = recipe.loop;
}

size_t AudioClip::length() const { return recipe_ ? recipeLength_ : samples.size(); }

const std::vector<int16_t>& AudioClip::Samples() const {
  if (!recipe_) return samples;
  samples = making_.valid() ? making_.get() : Synthesize(*recipe_);
  recipe_.reset();
  return samples;
}

void AudioClip::Prepare() const {
  if (!recipe_ || making_.valid()) return;
  // The worker gets its own copy of the recipe; the clip is only touched on the main thread.
  making_ = std::async(std::launch::async, [recipe = *recipe_] { return Synthesize(recipe); });
}

bool AudioClip::IsReady() const {
  return !recipe_ || (making_.valid() && making_.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
}

}  // namespace tc
