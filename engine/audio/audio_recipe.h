#pragma once
// Recipes that sounds are synthesised from: layered tones, sweeps and noise bursts with
// envelopes for effects; tempo, bars and note tracks for music loops.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/serialize.h"

namespace tc {

/// Shape of an oscillator. Noise is held random values, redrawn `frequency` times a second.
enum class Waveform { Sine, Square, Triangle, Saw, Noise };
TC_ENUM(Waveform, Sine, Square, Triangle, Saw, Noise)

/// Loudness over a note: rise, fall to the sustain level while held, then fade after release.
struct EnvelopeRecipe {
  TC_RECORD(EnvelopeRecipe)
  float attack = 0.005f;  ///< seconds from silence to full
  float decay = 0;        ///< seconds from full to the sustain level
  float sustain = 1;      ///< level held, 0..1
  float release = 0.03f;  ///< seconds from the release to silence

  template <class D>
  static void Describe(D& d) {
    d.Field("attack", &EnvelopeRecipe::attack);
    d.Field("decay", &EnvelopeRecipe::decay);
    d.Field("sustain", &EnvelopeRecipe::sustain);
    d.Field("release", &EnvelopeRecipe::release);
  }
};

/// One voice of an effect: held for `length` seconds from `start`, then released.
struct SynthLayer {
  TC_RECORD(SynthLayer)
  Waveform wave = Waveform::Sine;
  float start = 0;          ///< seconds from the clip's start
  float length = 0.2f;      ///< seconds held before the release
  float frequency = 440;    ///< Hz at the start
  float sweepTo = 0;        ///< Hz reached at the end (exponential glide); 0 keeps the pitch
  float volume = 0.5f;      ///< peak amplitude, 0..1
  float duty = 0.5f;        ///< fraction of a square wave's cycle spent high
  float vibratoRate = 0;    ///< Hz
  float vibratoDepth = 0;   ///< semitones
  float lowpass = 0;        ///< cutoff in Hz; 0 leaves the sound unfiltered
  float lowpassTo = 0;      ///< cutoff reached at the end, Hz; 0 keeps it
  EnvelopeRecipe envelope;

  template <class D>
  static void Describe(D& d) {
    d.Field("wave", &SynthLayer::wave);
    d.Field("start", &SynthLayer::start);
    d.Field("length", &SynthLayer::length);
    d.Field("frequency", &SynthLayer::frequency);
    d.Field("sweepTo", &SynthLayer::sweepTo);
    d.Field("volume", &SynthLayer::volume);
    d.Field("duty", &SynthLayer::duty);
    d.Field("vibratoRate", &SynthLayer::vibratoRate);
    d.Field("vibratoDepth", &SynthLayer::vibratoDepth);
    d.Field("lowpass", &SynthLayer::lowpass);
    d.Field("lowpassTo", &SynthLayer::lowpassTo);
    d.Field("envelope", &SynthLayer::envelope);
  }
};

/// One instrument line of a music loop. `notes` are phrases of tokens "C4:1" (pitch and
/// beats), "F#3:0.5", "Bb2:2" or "r:1" (a rest); a token without ":beats" lasts one beat.
struct MusicTrack {
  TC_RECORD(MusicTrack)
  std::string name;
  Waveform wave = Waveform::Square;
  float volume = 0.2f;  ///< peak amplitude of each note, 0..1
  float duty = 0.5f;
  float legato = 0.85f;  ///< fraction of each note's beats that it is held, 0..1
  float sweep = 1;       ///< pitch at a note's end over its start (0.25 for a kick drum's drop)
  float vibratoRate = 0;
  float vibratoDepth = 0;
  float lowpass = 0;
  EnvelopeRecipe envelope;
  int repeat = 1;  ///< times the phrases play in a row
  std::vector<std::string> notes;

  template <class D>
  static void Describe(D& d) {
    d.Field("name", &MusicTrack::name);
    d.Field("wave", &MusicTrack::wave);
    d.Field("volume", &MusicTrack::volume);
    d.Field("duty", &MusicTrack::duty);
    d.Field("legato", &MusicTrack::legato);
    d.Field("sweep", &MusicTrack::sweep);
    d.Field("vibratoRate", &MusicTrack::vibratoRate);
    d.Field("vibratoDepth", &MusicTrack::vibratoDepth);
    d.Field("lowpass", &MusicTrack::lowpass);
    d.Field("envelope", &MusicTrack::envelope);
    d.Field("repeat", &MusicTrack::repeat);
    d.Field("notes", &MusicTrack::notes);
  }
};

/// A whole sound file: effect layers, music tracks, or both mixed.
struct AudioRecipe {
  TC_RECORD(AudioRecipe)
  AudioCategory category = AudioCategory::Effect;
  bool loop = false;  ///< render tails past the end into the start, for seamless looping
  float gain = 1;     ///< applied to the mix; the result is then limited below full scale
  int seed = 1;       ///< noise seed, so a recipe always sounds the same
  std::vector<SynthLayer> layers;
  float tempo = 120;    ///< beats per minute
  int beatsPerBar = 4;
  int bars = 0;         ///< loop length in bars; 0 takes the longest track
  std::vector<MusicTrack> tracks;

  template <class D>
  static void Describe(D& d) {
    d.Field("category", &AudioRecipe::category);
    d.Field("loop", &AudioRecipe::loop);
    d.Field("gain", &AudioRecipe::gain);
    d.Field("seed", &AudioRecipe::seed);
    d.Field("layers", &AudioRecipe::layers);
    d.Field("tempo", &AudioRecipe::tempo);
    d.Field("beatsPerBar", &AudioRecipe::beatsPerBar);
    d.Field("bars", &AudioRecipe::bars);
    d.Field("tracks", &AudioRecipe::tracks);
  }
};

}  // namespace tc
