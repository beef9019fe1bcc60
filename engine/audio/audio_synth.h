#pragma once
// Turning sound recipes into PCM: reading and checking a recipe, then rendering it.
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_recipe.h"
#include "engine/core/serialize.h"

namespace tc {

/// Peak of every rendered clip as a fraction of full scale; louder mixes are scaled down to it.
inline constexpr float kSynthPeak = 0.9f;
/// Longest clip a recipe may make, in seconds.
inline constexpr float kMaxClipSeconds = 60.0f;
/// Length of the silence a recipe without any sound still yields, in seconds.
inline constexpr float kSilentClipSeconds = 0.05f;

/// One note of a music track.
struct NoteToken {
  bool rest = false;
  float frequency = 0;  ///< Hz
  float beats = 1;
};

/// Reads "C4", "F#3:0.5", "Bb2:2", "r:1" (A4 = 440 Hz). False with `error` set when malformed.
bool ParseNoteToken(std::string_view token, NoteToken& out, std::string* error);

/// Reads a recipe. Every unknown field, wrong type or value out of range is recorded in `ctx`
/// with its JSON path, and the value falls back to a safe one, so a clip can still be made.
AudioRecipe ReadAudioRecipe(const Json& json, LoadContext& ctx);

/// Seconds of sound the recipe makes (its effect layers, or its bars of music).
float RecipeDuration(const AudioRecipe& recipe);
/// Samples SynthesizeAudio makes of the recipe (its duration cut to kMaxClipSeconds, or the
/// short silence of an empty recipe), known without synthesising.
size_t RecipeSampleCount(const AudioRecipe& recipe);

/// Renders a recipe read by ReadAudioRecipe into `out` (samples, category, loopable).
void SynthesizeAudio(const AudioRecipe& recipe, AudioClip& out);

}  // namespace tc
