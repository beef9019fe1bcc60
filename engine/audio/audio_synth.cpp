/*
 * Turns a JSON recipe into 16-bit samples in three stages: read and check the values, work out the
 * length, then mix. Effect layers and music notes share one renderer, since a note is turned into
 * a temporary layer before it is drawn. Checking replaces values that are out of range, and the
 * later stages count on that, for instance when they divide by the tempo. Noise comes from
 * generators seeded by the recipe, so the same recipe gives the same sound again.
 */
#include "engine/audio/audio_synth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>

#include <fmt/format.h>

namespace tc {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kMinRamp = 0.001f;  // seconds: shortest attack or release, so nothing clicks
constexpr float kNyquist = AudioClip::kSampleRate / 2.0f;

/// Small deterministic noise source, apart from the game's Random so sounds never shift it.
struct NoiseSource {
  uint32_t state;
  // A state of 0 would stay 0 through the shifts and xors below, so a zero seed is swapped for
  // another constant.
  explicit NoiseSource(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Maps the 32-bit state onto about -1 to 1: a state of 2147483648 gives 0.
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

// Level at time t of a note held for `gate` seconds. The release fades from the level reached at
// the gate, not from the sustain level: with an attack of 0.1 s and a gate of 0.05 s the note gets
// to 0.5 and fades from there, so a short note does not jump.
float EnvelopeLevel(float t, float gate, const EnvelopeRecipe& e) {
  auto held = [&](float u) {
    float a = std::max(e.attack, kMinRamp);
    if (u < a) return u / a;
    u -= a;
    // With a decay of 0 this test fails, so the division by it is not reached.
    if (u < e.decay) return 1.0f - (1.0f - e.sustain) * (u / e.decay);
    return e.sustain;
  };
  if (t < gate) return held(t);
  float r = (t - gate) / std::max(e.release, kMinRamp);
  return r >= 1 ? 0.0f : held(gate) * (1.0f - r);
}

/// Seconds a layer sounds for, its release included.
float LayerSeconds(const SynthLayer& l) { return l.length + std::max(l.envelope.release, kMinRamp); }

/// Adds one layer into `mix` from sample `first`; with `wrap`, what runs past the end re-enters at the start.
void RenderLayer(const SynthLayer& l, std::vector<float>& mix, size_t first, bool wrap, NoiseSource& noise) {
  // An empty mix would make the modulo below divide by zero, and a frequency of 0 would break the
  // logarithm of the sweep.
  if (mix.empty() || l.length <= 0 || l.frequency <= 0) return;
  const float sr = static_cast<float>(AudioClip::kSampleRate);
  const float total = LayerSeconds(l);
  const size_t n = static_cast<size_t>(std::ceil(total * sr));
  // The sweep is even in pitch rather than in Hz, so 440 to 880 passes about 622 Hz halfway. It is
  // spread over the release too, and reaches its target only as the sound dies away.
  const float sweepLog = l.sweepTo > 0 ? std::log(l.sweepTo / l.frequency) : 0.0f;
  const float cutoffLog = (l.lowpass > 0 && l.lowpassTo > 0) ? std::log(l.lowpassTo / l.lowpass) : 0.0f;
  float phase = 0;
  float held = noise.Next();
  float filtered = 0;
  for (size_t i = 0; i < n; ++i) {
    size_t at = first + i;
    if (at >= mix.size()) {
      if (!wrap) break;
      // In a loop the tail is folded onto the beginning: in a mix of 1000 samples, sample 1200 is
      // added to sample 200, so the release carries over the seam.
      at %= mix.size();
    }
    const float t = static_cast<float>(i) / sr;
    const float u = t / total;
    float f = l.frequency * (sweepLog != 0 ? std::exp(sweepLog * u) : 1.0f);
    // The depth is in semitones, so a depth of 12 swings the pitch one octave up and down.
    if (l.vibratoRate > 0 && l.vibratoDepth != 0)
      f *= std::exp2(l.vibratoDepth / 12.0f * std::sin(kTwoPi * l.vibratoRate * t));
    float w = 0;
    switch (l.wave) {
      case Waveform::Sine: w = std::sin(kTwoPi * phase); break;
      case Waveform::Square: w = phase < l.duty ? 1.0f : -1.0f; break;
      // Runs from -1 at phase 0 up to 1 at phase 0.5 and back down to -1.
      case Waveform::Triangle: w = 1.0f - 4.0f * std::fabs(phase - 0.5f); break;
      case Waveform::Saw: w = 2.0f * phase - 1.0f; break;
      case Waveform::Noise: w = held; break;
    }
    // The phase is summed step by step instead of computed from t, so a sweep or vibrato changes
    // the pitch without a jump in the wave.
    phase += f / sr;
    if (phase >= 1.0f) {
      phase -= std::floor(phase);
      // Noise holds one random value per cycle, so the frequency sets how coarse it sounds. At the
      // full sample rate a new value is drawn for each sample.
      if (l.wave == Waveform::Noise) held = noise.Next();
    }
    if (l.lowpass > 0) {
      float fc = l.lowpass * (cutoffLog != 0 ? std::exp(cutoffLog * u) : 1.0f);
      // One-pole low-pass: `a` is the share of the gap to the input closed per sample. The cutoff
      // is capped at half the sample rate, where `a` is about 0.96.
      float a = 1.0f - std::exp(-kTwoPi * std::min(fc, kNyquist) / sr);
      filtered += a * (w - filtered);
      w = filtered;
    }
    // Adding rather than assigning lets layers, notes and wrapped tails overlap. The sum may go
    // past 1 here, as SynthesizeAudio scales the finished mix.
    mix[at] += w * EnvelopeLevel(t, l.length, l.envelope) * l.volume;
  }
}

std::vector<std::string> SplitTokens(const std::string& phrase) {
  std::vector<std::string> out;
  std::istringstream in(phrase);
  for (std::string tok; in >> tok;) out.push_back(tok);
  return out;
}

// Length of the track in beats with its repeats. A token that cannot be read counts as one beat,
// matching the one-beat rest SynthesizeAudio puts in its place, so the length and the sound agree.
float TrackBeats(const MusicTrack& t) {
  float beats = 0;
  for (const std::string& phrase : t.notes)
    for (const std::string& tok : SplitTokens(phrase)) {
      NoteToken n;
      beats += ParseNoteToken(tok, n, nullptr) ? n.beats : 1.0f;
    }
  return beats * static_cast<float>(std::max(t.repeat, 1));
}

// At a tempo of 120 a beat lasts 0.5 seconds. The tempo must not be 0, which ReadAudioRecipe sees
// to.
float BeatSeconds(const AudioRecipe& r) { return 60.0f / r.tempo; }

/// Checks a number with its JSON path; out of range, it is recorded and replaced by `fallback`.
template <class T>
void Check(LoadContext& ctx, const char* key, T& value, bool ok, T fallback, const std::string& rule) {
  if (ok) return;
  LoadContext::Scope s(ctx, key);
  ctx.Error(fmt::format("{}, got {}", rule, value));
  value = fallback;
}

void CheckEnvelope(LoadContext& ctx, EnvelopeRecipe& e) {
  LoadContext::Scope s(ctx, "envelope");
  const EnvelopeRecipe d;
  // The conditions state what is allowed rather than what is wrong, so a NaN fails them as well
  // and gets the default.
  Check(ctx, "attack", e.attack, e.attack >= 0 && e.attack <= 30, d.attack, "attack must be 0 to 30 seconds");
  Check(ctx, "decay", e.decay, e.decay >= 0 && e.decay <= 30, d.decay, "decay must be 0 to 30 seconds");
  Check(ctx, "sustain", e.sustain, e.sustain >= 0 && e.sustain <= 1, d.sustain, "sustain must be a level from 0 to 1");
  Check(ctx, "release", e.release, e.release >= 0 && e.release <= 30, d.release, "release must be 0 to 30 seconds");
}

// For noise the frequency is the rate at which new random values are drawn, which can go up to one
// per sample, twice the limit of a pitched wave.
bool AudibleFrequency(float f, Waveform w) { return f > 0 && f <= (w == Waveform::Noise ? 2 * kNyquist : kNyquist); }

void CheckLayer(LoadContext& ctx, SynthLayer& l) {
  const SynthLayer d;
  Check(ctx, "start", l.start, l.start >= 0 && l.start <= kMaxClipSeconds, d.start, "start must be 0 to 60 seconds");
  Check(ctx, "length", l.length, l.length > 0 && l.length <= kMaxClipSeconds, d.length,
        "length must be above 0 and at most 60 seconds");
  // The wave decides which limit applies, so the same frequency may pass for noise and fail for a
  // sine.
  Check(ctx, "frequency", l.frequency, AudibleFrequency(l.frequency, l.wave), d.frequency,
        "frequency must be above 0 Hz and at most half the sample rate (the full rate for noise)");
  Check(ctx, "sweepTo", l.sweepTo, l.sweepTo == 0 || AudibleFrequency(l.sweepTo, l.wave), 0.0f,
        "sweepTo must be 0 (no sweep) or an audible frequency in Hz");
  Check(ctx, "volume", l.volume, l.volume >= 0 && l.volume <= 1, d.volume, "volume must be 0 to 1");
  Check(ctx, "duty", l.duty, l.duty > 0 && l.duty < 1, d.duty, "duty must be between 0 and 1");
  Check(ctx, "vibratoRate", l.vibratoRate, l.vibratoRate >= 0 && l.vibratoRate <= 100, 0.0f,
        "vibratoRate must be 0 to 100 Hz");
  Check(ctx, "vibratoDepth", l.vibratoDepth, std::fabs(l.vibratoDepth) <= 24, 0.0f,
        "vibratoDepth must be within 24 semitones");
  Check(ctx, "lowpass", l.lowpass, l.lowpass >= 0, 0.0f, "lowpass must be 0 (off) or a cutoff in Hz");
  Check(ctx, "lowpassTo", l.lowpassTo, l.lowpassTo >= 0, 0.0f, "lowpassTo must be 0 (off) or a cutoff in Hz");
  CheckEnvelope(ctx, l.envelope);
}

void CheckTrack(LoadContext& ctx, MusicTrack& t, const AudioRecipe& r) {
  const MusicTrack d;
  Check(ctx, "volume", t.volume, t.volume >= 0 && t.volume <= 1, d.volume, "volume must be 0 to 1");
  Check(ctx, "duty", t.duty, t.duty > 0 && t.duty < 1, d.duty, "duty must be between 0 and 1");
  Check(ctx, "legato", t.legato, t.legato > 0 && t.legato <= 1, d.legato, "legato must be above 0 and at most 1");
  Check(ctx, "sweep", t.sweep, t.sweep >= 0.01f && t.sweep <= 100, d.sweep, "sweep must be a pitch ratio from 0.01 to 100");
  Check(ctx, "vibratoRate", t.vibratoRate, t.vibratoRate >= 0 && t.vibratoRate <= 100, 0.0f,
        "vibratoRate must be 0 to 100 Hz");
  Check(ctx, "vibratoDepth", t.vibratoDepth, std::fabs(t.vibratoDepth) <= 24, 0.0f,
        "vibratoDepth must be within 24 semitones");
  Check(ctx, "lowpass", t.lowpass, t.lowpass >= 0, 0.0f, "lowpass must be 0 (off) or a cutoff in Hz");
  Check(ctx, "repeat", t.repeat, t.repeat >= 1 && t.repeat <= 64, 1, "repeat must be 1 to 64");
  CheckEnvelope(ctx, t.envelope);
  {
    LoadContext::Scope notes(ctx, "notes");
    for (size_t i = 0; i < t.notes.size(); ++i) {
      LoadContext::Scope s(ctx, i);
      for (const std::string& tok : SplitTokens(t.notes[i])) {
        NoteToken n;
        std::string why;
        // Bad tokens are only reported and stay in the phrase. Rendering parses them again and
        // plays a rest.
        if (!ParseNoteToken(tok, n, &why)) ctx.Error(why);
      }
    }
  }
  // Only a fixed bar count can be overrun; with 0 bars the tracks themselves set the length. Four
  // bars of 4 beats leave room for 16, and the small tolerance forgives rounding in sums of
  // fractions such as thirds.
  if (r.bars > 0) {
    float beats = TrackBeats(t);
    float room = static_cast<float>(r.bars * r.beatsPerBar);
    if (beats > room + 1e-3f) {
      LoadContext::Scope s(ctx, "notes");
      ctx.Error(fmt::format("track '{}' holds {} beats, more than the {} of its {} bars; the rest is cut", t.name,
                            beats, room, r.bars));
    }
  }
}

}  // namespace

// Splits the token at the colon, reads the beats first and then the pitch. `out` is reset at the
// start and may be partly filled when parsing fails, so callers must not use it after a false
// return.
bool ParseNoteToken(std::string_view token, NoteToken& out, std::string* error) {
  auto fail = [&](const char* why) {
    if (error)
      *error = fmt::format("bad note '{}': {} (write a pitch like C4, F#3 or Bb2, or r for a rest, then :beats)",
                           token, why);
    return false;
  };
  out = NoteToken{};
  std::string_view name = token;
  if (size_t colon = token.find(':'); colon != std::string_view::npos) {
    name = token.substr(0, colon);
    std::string_view beats = token.substr(colon + 1);
    float b = 0;
    auto [end, ec] = std::from_chars(beats.data(), beats.data() + beats.size(), b);
    // The number has to use up all the text after the colon, so "C4:1x" and "C4:" are both
    // refused.
    if (ec != std::errc() || end != beats.data() + beats.size() || beats.empty()) return fail("the beats are not a number");
    // Written as a negated range so that a NaN, which from_chars can read, is refused too.
    if (!(b > 0 && b <= 64)) return fail("beats must be above 0 and at most 64");
    out.beats = b;
  }
  if (name == "r" || name == "R" || name == "-" || name == ".") {
    out.rest = true;
    return true;
  }
  if (name.empty()) return fail("no pitch");
  // Semitones above C, because octave numbers change at C and not at A.
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char letter = name[0];
  if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'G') return fail("the pitch letter must be A to G");
  int semitone = kSemitone[letter - 'A'];
  size_t i = 1;
  // Only the second character can be an accidental, so "bb2" reads as B flat in octave 2. The
  // result may leave the octave: Cb4 becomes -1 and lands on the B below.
  if (i < name.size() && (name[i] == '#' || name[i] == 'b')) semitone += name[i++] == '#' ? 1 : -1;
  int octave = 0;
  std::string_view oct = name.substr(i);
  auto [end, ec] = std::from_chars(oct.data(), oct.data() + oct.size(), octave);
  if (oct.empty() || ec != std::errc() || end != oct.data() + oct.size()) return fail("no octave number");
  if (octave < 0 || octave > 9) return fail("the octave must be 0 to 9");
  // A4 gives (4 + 1) * 12 + 9 = 69 and so exactly 440 Hz; C4 gives 60, nine semitones lower, about
  // 261.6 Hz.
  int midi = (octave + 1) * 12 + semitone;
  out.frequency = 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
  return true;
}

AudioRecipe ReadAudioRecipe(const Json& json, LoadContext& ctx) {
  AudioRecipe r;
  if (!json.is_object()) {
    ctx.Error(std::string("expected a recipe object, got ") + JsonTypeName(json));
    return r;
  }
  // Fields are loaded first and checked afterwards. Tempo, beats and bars have to be settled
  // before the tracks, as CheckTrack measures against the bars and RecipeDuration divides by the
  // tempo.
  LoadFields(TypeOf<AudioRecipe>(), &r, json, ctx);
  const AudioRecipe d;
  Check(ctx, "gain", r.gain, r.gain > 0 && r.gain <= 16, d.gain, "gain must be above 0 and at most 16");
  Check(ctx, "tempo", r.tempo, r.tempo >= 20 && r.tempo <= 400, d.tempo, "tempo must be 20 to 400 beats per minute");
  Check(ctx, "beatsPerBar", r.beatsPerBar, r.beatsPerBar >= 1 && r.beatsPerBar <= 16, d.beatsPerBar,
        "beatsPerBar must be 1 to 16");
  Check(ctx, "bars", r.bars, r.bars >= 0 && r.bars <= 64, d.bars, "bars must be 0 (as long as the tracks) to 64");
  {
    LoadContext::Scope s(ctx, "layers");
    for (size_t i = 0; i < r.layers.size(); ++i) {
      LoadContext::Scope li(ctx, i);
      CheckLayer(ctx, r.layers[i]);
    }
  }
  {
    LoadContext::Scope s(ctx, "tracks");
    for (size_t i = 0; i < r.tracks.size(); ++i) {
      LoadContext::Scope ti(ctx, i);
      CheckTrack(ctx, r.tracks[i], r);
    }
  }
  if (r.layers.empty() && r.tracks.empty()) ctx.Error("a recipe needs at least one layer or track");
  // This only records the error; the cut itself is made in RecipeSampleCount.
  if (float secs = RecipeDuration(r); secs > kMaxClipSeconds)
    ctx.Error(fmt::format("the recipe makes {:.1f} seconds of sound, more than the {} a clip may hold; it is cut",
                          secs, kMaxClipSeconds));
  return r;
}

float RecipeDuration(const AudioRecipe& r) {
  float secs = 0;
  // A loop leaves out the release, since that tail wraps to the start instead of making the clip
  // longer.
  for (const SynthLayer& l : r.layers) secs = std::max(secs, l.start + (r.loop ? l.length : LayerSeconds(l)));
  if (!r.tracks.empty()) {
    // With no bar count the longest track decides. Four bars of 4 beats at tempo 120 make 8
    // seconds, and a release of 0.5 extends that to 8.5 when the clip does not loop.
    float beats = static_cast<float>(r.bars * r.beatsPerBar);
    if (r.bars == 0)
      for (const MusicTrack& t : r.tracks) beats = std::max(beats, TrackBeats(t));
    float music = beats * BeatSeconds(r);
    if (!r.loop)  // the last notes ring out
      for (const MusicTrack& t : r.tracks) music = std::max(music, beats * BeatSeconds(r) + t.envelope.release);
    secs = std::max(secs, music);
  }
  return secs;
}

size_t RecipeSampleCount(const AudioRecipe& r) {
  float secs = std::min(RecipeDuration(r), kMaxClipSeconds);
  // Keeps the count above 0, so a recipe without sound still gives a clip with samples.
  if (secs <= 0) secs = kSilentClipSeconds;
  return static_cast<size_t>(std::ceil(secs * static_cast<float>(AudioClip::kSampleRate)));
}

void SynthesizeAudio(const AudioRecipe& r, AudioClip& out) {
  const float sr = static_cast<float>(AudioClip::kSampleRate);
  std::vector<float> mix(RecipeSampleCount(r), 0.0f);

  // Each layer and track starts its own generator at a different offset from this seed, so two
  // noise layers with equal settings do not simply double each other.
  uint32_t seed = static_cast<uint32_t>(r.seed) * 2654435761u;
  for (size_t i = 0; i < r.layers.size(); ++i) {
    NoiseSource noise(seed + static_cast<uint32_t>(i) + 1);
    const SynthLayer& l = r.layers[i];
    RenderLayer(l, mix, static_cast<size_t>(std::lround(l.start * sr)), r.loop, noise);
  }

  const float beatSec = BeatSeconds(r);
  // Without a bar count the limit is set too high to matter.
  const float limitBeats = r.bars > 0 ? static_cast<float>(r.bars * r.beatsPerBar) : 1e9f;
  for (size_t k = 0; k < r.tracks.size(); ++k) {
    const MusicTrack& t = r.tracks[k];
    NoiseSource noise(seed + 1000u + static_cast<uint32_t>(k));
    float cursor = 0;
    for (int rep = 0; rep < std::max(t.repeat, 1); ++rep)
      for (const std::string& phrase : t.notes)
        for (const std::string& tok : SplitTokens(phrase)) {
          NoteToken n;
          // An unreadable token becomes a rest of one beat, which keeps the notes after it in
          // time.
          if (!ParseNoteToken(tok, n, nullptr)) n = NoteToken{true, 0, 1};
          // The break leaves only the current phrase, but later phrases and repeats stop at their
          // first token too, because the cursor no longer moves.
          if (cursor + 1e-4f >= limitBeats) break;
          if (!n.rest) {
            SynthLayer l;
            l.wave = t.wave;
            l.start = cursor * beatSec;
            // A note that crosses the last bar is cut to the beats left. Legato shortens only the
            // sounding part: one beat at tempo 120 with legato 0.9 is held for 0.45 s, and the
            // next note still begins after 0.5 s.
            l.length = std::min(n.beats, limitBeats - cursor) * beatSec * t.legato;
            l.frequency = n.frequency;
            l.sweepTo = t.sweep != 1 ? n.frequency * t.sweep : 0;
            l.volume = t.volume;
            l.duty = t.duty;
            l.vibratoRate = t.vibratoRate;
            l.vibratoDepth = t.vibratoDepth;
            l.lowpass = t.lowpass;
            l.envelope = t.envelope;
            // The generator is shared by the whole track, so repeated noise notes do not all sound
            // alike.
            RenderLayer(l, mix, static_cast<size_t>(std::lround(l.start * sr)), r.loop, noise);
          }
          cursor += n.beats;
        }
  }

  float peak = 0;
  for (float& x : mix) {
    x *= r.gain;
    peak = std::max(peak, std::fabs(x));
  }
  // Loud mixes are only scaled down and quiet ones stay as they are: a peak of 1.8 gives a scale
  // of 0.5. This also keeps the conversion below inside the 16-bit range.
  const float scale = peak > kSynthPeak ? kSynthPeak / peak : 1.0f;
  out.samples.resize(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) out.samples[i] = static_cast<int16_t>(std::lround(mix[i] * scale * 32767.0f));
  out.sampleRate = AudioClip::kSampleRate;
  out.category = r.category;
  out.loopable = r.loop;
}

}  // namespace tc
