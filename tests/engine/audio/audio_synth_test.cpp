// Sound recipes: note names, lengths and sample counts, loudness limits, pitch, seamless
// loops, and bad data reported with the file and the JSON path.
#include "engine/audio/audio_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/audio/audio_assets.h"
#include "engine/core/log.h"

namespace tc {
namespace {

// Feeds recipes written as JSON text through the reader and the synthesiser, then measures the
// samples for length, peak and zero crossings. Most tests go through one render helper, which
// either insists on a clean read or hands the reader's errors to the caller. Note tokens are
// tested directly on the parser, and the last test goes through the asset registry, where files
// are read and failures logged.
AudioClip Render(const char* json, std::vector<std::string>* errors = nullptr) {
  LoadContext ctx("test.json");
  // Exceptions are on, so malformed JSON throws instead of reaching the reader, and comments in
  // the text are allowed.
  AudioRecipe r = ReadAudioRecipe(Json::parse(json, nullptr, true, true), ctx);
  // Without an error list the recipe is expected to be valid, so a typo in a test's own JSON fails
  // here and not in a later measurement.
  if (errors) *errors = ctx.errors();
  else EXPECT_TRUE(ctx.ok()) << (ctx.errors().empty() ? "" : ctx.errors()[0]);
  AudioClip clip;
  SynthesizeAudio(r, clip);
  return clip;
}

// Largest distance from zero on either side; samples are widened to int because 32768, the size of
// the lowest sample, does not fit in 16 bits.
int Peak(const AudioClip& c) {
  int peak = 0;
  for (int16_t s : c.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

/// Upward zero crossings in samples [from, to).
int Crossings(const AudioClip& c, size_t from, size_t to) {
  int n = 0;
  // A tone crosses zero upwards once a period, so the count over one second is its frequency in
  // Hz.
  for (size_t i = from + 1; i < to && i < c.samples.size(); ++i) n += (c.samples[i - 1] < 0 && c.samples[i] >= 0);
  return n;
}

TEST(NoteToken, ReadsPitchesBeatsAndRests) {
  struct Case {
    const char* token;
    float hz;
    float beats;
    bool rest;
  };
  // Frequencies follow equal temperament from A4 = 440 Hz: C4 is 9 semitones lower, 440 ×
  // 2^(-9/12) = 261.6256. A token without a colon lasts one beat, and the letter's case does not
  // matter.
  const Case cases[] = {
      {"A4", 440, 1, false},      {"a4", 440, 1, false},        {"A5:2", 880, 2, false},
      {"C4", 261.6256f, 1, false}, {"F#3:0.5", 184.9972f, 0.5f, false}, {"Bb2", 116.5409f, 1, false},
      {"C0:0.25", 16.35160f, 0.25f, false}, {"r:1.5", 0, 1.5f, true}, {"-", 0, 1, true},
  };
  for (const Case& c : cases) {
    NoteToken n;
    std::string why;
    ASSERT_TRUE(ParseNoteToken(c.token, n, &why)) << c.token << ": " << why;
    // The tolerance scales with the pitch, so for a rest it is 0 and the frequency must be exactly
    // 0.
    EXPECT_NEAR(n.frequency, c.hz, c.hz * 1e-4f) << c.token;
    EXPECT_FLOAT_EQ(n.beats, c.beats) << c.token;
    EXPECT_EQ(n.rest, c.rest) << c.token;
  }
  // Covers a letter that is no note, a missing or two-digit octave, beats that are empty, not a
  // number, negative or zero, a stray character, an empty token and a second colon.
  for (const char* bad : {"H4", "C", "C10", "C4:", "C4:x", "C4:-1", "C4:0", "Cx4", "", "C4:1:2"}) {
    NoteToken n;
    std::string why;
    EXPECT_FALSE(ParseNoteToken(bad, n, &why)) << "'" << bad << "'";
    EXPECT_NE(why.find("bad note"), std::string::npos) << why;
  }
}

TEST(SynthRecipe, LengthAndSampleCountFollowTheRecipe) {
  struct Case {
    const char* what;
    const char* json;
    float seconds;
  };
  // The seconds add up as 0.2 + 0.05 = 0.25, then 0.3 + 0.2 + 0.1 = 0.6. Four bars of 4 beats at
  // 0.5 s make 8, with the release folded in. Six beats at 90 a minute make 4, and 2 beats at 60
  // plus a 0.5 s release make 2.5.
  const Case cases[] = {
      {"one layer: held plus release",
       R"({"layers": [{"length": 0.2, "envelope": {"release": 0.05}}]})", 0.25f},
      {"a late layer sets the end",
       R"({"layers": [{"length": 0.1}, {"start": 0.3, "length": 0.2, "envelope": {"release": 0.1}}]})", 0.6f},
      {"music loop: bars at the tempo, tails wrapped",
       R"({"category": "Music", "loop": true, "tempo": 120, "bars": 4,
           "tracks": [{"notes": ["C4:4 E4:4 G4:4 C5:4"], "envelope": {"release": 0.3}}]})", 8.0f},
      {"music loop without bars takes the longest track",
       R"({"loop": true, "tempo": 90, "tracks": [{"notes": ["C4 D4 E4"]}, {"notes": ["C3:6"]}]})", 4.0f},
      {"music that does not loop rings out",
       R"({"tempo": 60, "tracks": [{"notes": ["C4:2"], "envelope": {"release": 0.5}}]})", 2.5f},
  };
  for (const Case& c : cases) {
    AudioClip clip = Render(c.json);
    // A part sample at the end is rounded up, so the clip is not shorter than the recipe asks.
    EXPECT_EQ(clip.samples.size(), static_cast<size_t>(std::ceil(c.seconds * AudioClip::kSampleRate))) << c.what;
    EXPECT_NEAR(clip.duration(), c.seconds, 1e-4f) << c.what;
    EXPECT_GT(Peak(clip), 1000) << c.what << ": makes sound";
  }
}

TEST(SynthRecipe, LoudMixesAreLimitedBelowFullScaleAndQuietOnesKept) {
  // Three layers at full volume with a gain of 4 could add up to 12 times full scale, which forces
  // the limiter to act.
  AudioClip loud = Render(R"({"gain": 4, "layers": [
      {"wave": "Square", "length": 0.3, "volume": 1, "frequency": 110},
      {"wave": "Saw", "length": 0.3, "volume": 1, "frequency": 220},
      {"wave": "Noise", "length": 0.3, "volume": 1, "frequency": 44100}]})");
  const int full = 32767;
  EXPECT_LE(Peak(loud), static_cast<int>(kSynthPeak * full) + 1);
  // The peak must also come close to the ceiling, so turning the mix down too far fails as well.
  EXPECT_GE(Peak(loud), static_cast<int>(0.99f * kSynthPeak * full)) << "limited, not silenced";
  EXPECT_EQ(std::count(loud.samples.begin(), loud.samples.end(), int16_t{-32768}), 0);

  AudioClip quiet = Render(R"({"layers": [{"length": 0.3, "volume": 0.25, "frequency": 441}]})");
  // 0.25 × 32767 is about 8192, give or take 328: a mix under the limit is not scaled up or down.
  EXPECT_NEAR(Peak(quiet), 0.25 * full, 0.01 * full);
}

TEST(SynthRecipe, PitchAndSweepsLandOnTheirFrequencies) {
  AudioClip tone = Render(R"({"layers": [{"length": 1, "frequency": 441, "volume": 0.5}]})");
  // One second of 441 Hz has about 441 upward crossings; the margin of 2 covers the cut at both
  // ends.
  EXPECT_NEAR(Crossings(tone, 0, AudioClip::kSampleRate), 441, 2);

  // 200 to 800 Hz is two octaves in one second, so the sweep follows 200 × 2^(2t). Summed over the
  // first tenth that gives about 21 periods, and over the last tenth about 75; a straight-line
  // sweep would give about 23 and 77.
  AudioClip sweep = Render(R"({"layers": [{"length": 1, "frequency": 200, "sweepTo": 800,
                                         "envelope": {"release": 0.001}}]})");
  const size_t tenth = AudioClip::kSampleRate / 10;
  int early = Crossings(sweep, 0, tenth);
  int late = Crossings(sweep, 9 * tenth, 10 * tenth);
  EXPECT_NEAR(early, 21, 3);  // about 200 Hz × 2^(0.1 × 2) over 0.1 s
  EXPECT_NEAR(late, 75, 4);   // near 800 Hz
}

TEST(SynthRecipe, SameRecipeSameSamplesAndTheSeedChangesNoise) {
  const char* a = R"({"seed": 7, "layers": [{"wave": "Noise", "frequency": 8000, "length": 0.1}]})";
  const char* b = R"({"seed": 8, "layers": [{"wave": "Noise", "frequency": 8000, "length": 0.1}]})";
  // The two recipes differ only in their seed, so rendering one twice shows repeatability and
  // comparing both shows that the seed reaches the noise.
  EXPECT_EQ(Render(a).samples, Render(a).samples);
  EXPECT_NE(Render(a).samples, Render(b).samples);
}

TEST(SynthRecipe, LoopTailsWrapIntoTheStart) {
  // One bar at tempo 120 lasts 2 s. The rest takes the first 1.5 s and A4, held for its full beat,
  // ends exactly at 2 s, so its 0.2 s release lies wholly past the bar.
  auto recipe = [](const char* loop) {
    return std::string(R"({"loop": )") + loop + R"(, "tempo": 120, "bars": 1,
        "tracks": [{"notes": ["r:3 A4:1"], "legato": 1, "envelope": {"release": 0.2}}]})";
  };
  const std::string looped = recipe("true"), plain = recipe("false");
  AudioClip l = Render(looped.c_str());
  AudioClip p = Render(plain.c_str());
  // Looks at the first 1/20 s only, where the recipe itself has a rest; sound there can only come
  // from a wrapped tail.
  auto headPeak = [](const AudioClip& c) {
    int peak = 0;
    for (size_t i = 0; i < AudioClip::kSampleRate / 20; ++i) peak = std::max(peak, std::abs(int{c.samples[i]}));
    return peak;
  };
  EXPECT_GT(headPeak(l), 1000) << "the last note's release sounds over the loop's start";
  EXPECT_EQ(headPeak(p), 0);
  EXPECT_EQ(l.samples.size(), static_cast<size_t>(2 * AudioClip::kSampleRate));
  // Without the loop the release is added after the bar instead of folded into the start, so the
  // clip is longer than 2 s.
  EXPECT_GT(p.samples.size(), l.samples.size());
  EXPECT_TRUE(l.loopable);
}

TEST(SynthRecipe, BadValuesAreReportedAtTheirJsonPathAndFallBack) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"({"layers": [{"length": -1}]})", "test.json: /layers/0/length: length must be above 0"},
      {R"({"layers": [{}, {"frequency": 0}]})", "test.json: /layers/1/frequency: frequency must be above 0 Hz"},
      {R"({"layers": [{"volume": 3}]})", "test.json: /layers/0/volume: volume must be 0 to 1"},
      {R"({"layers": [{"envelope": {"sustain": 2}}]})", "test.json: /layers/0/envelope/sustain: sustain must be"},
      {R"({"layers": [{"wave": "Sawtooth"}]})", "test.json: /layers/0/wave: unknown Waveform value 'Sawtooth'"},
      {R"({"layers": [{"lenght": 0.2}]})", "test.json: /layers/0/lenght: unknown field 'lenght'"},
      {R"({"layers": [{"length": "long"}]})", "test.json: /layers/0/length: expected a number, got a string"},
      {R"({"tempo": 0, "tracks": [{"notes": ["C4"]}]})", "test.json: /tempo: tempo must be 20 to 400"},
      {R"({"tracks": [{"notes": ["C4 H4:1"]}]})", "test.json: /tracks/0/notes/0: bad note 'H4:1'"},
      {R"({"bars": 1, "tracks": [{"name": "bass", "notes": ["C2:3 C2:3"]}]})",
       "test.json: /tracks/0/notes: track 'bass' holds 6 beats, more than the 4 of its 1 bars"},
      {R"({"tracks": [{"notes": "C4 D4"}]})", "test.json: /tracks/0/notes: expected a list, got a string"},
      {R"({})", "test.json: /: a recipe needs at least one layer or track"},
      {R"([1, 2])", "test.json: /: expected a recipe object, got a list"},
      {R"({"layers": [{"length": 50}, {"start": 30, "length": 40}]})", "more than the 60 a clip may hold"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    AudioClip clip = Render(c.json, &errors);
    // A recipe may report several errors, so the wanted text may be in any of them, and as a part
    // of it: some cases give just the start or the end of the message.
    bool found = std::any_of(errors.begin(), errors.end(),
                             [&](const std::string& e) { return e.find(c.error) != std::string::npos; });
    EXPECT_TRUE(found) << c.json << "\n  wanted: " << c.error << "\n  got: " << (errors.empty() ? "(none)" : errors[0]);
    // Bad values fall back and the recipe still renders, even when it is an empty object or a
    // list.
    EXPECT_FALSE(clip.samples.empty()) << c.json << ": a clip is still made";
    // Guards the case whose second layer would end at 30 + 40 = 70 s: it is reported, and the clip
    // is held to the limit.
    EXPECT_LE(clip.duration(), kMaxClipSeconds + 0.01f) << c.json;
  }
}

TEST(AudioAssets, RecipeFilesBecomeClipsAndBrokenFilesAreLoggedWithTheirPath) {
  const std::string dir = std::string(TC_TEST_DATA_DIR) + "/data";
  RegisterAudioAssets(dir);
  LogCapture log;
  auto* good = Assets::Find<AudioClip>("blip");
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->assetName, "blip");
  EXPECT_NEAR(good->duration(), 0.15f, 1e-3f);
  // The same pointer comes back, so callers may keep it and the recipe is not rendered into a
  // second clip.
  EXPECT_EQ(Assets::Find<AudioClip>("blip"), good) << "made once";

  auto* fixed = Assets::Find<AudioClip>("bad_layer");
  ASSERT_NE(fixed, nullptr) << "bad values fall back; the clip still exists";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "bad_layer.json: /layers/1/length: length must be above 0"));

  std::string why;
  // A file that does not parse gives no clip at all, unlike one with bad values, and the reason
  // goes both to the log and to the caller.
  EXPECT_EQ(Assets::Find("audio", "not_json", &why), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not_json.json")) << log.Text();
  EXPECT_NE(why.find("not_json.json"), std::string::npos);
  EXPECT_EQ(Assets::Find("audio", "no_such_sound", &why), nullptr);

  auto names = Assets::Names("audio");
  EXPECT_NE(std::find(names.begin(), names.end(), "blip"), names.end());
}

}  // namespace
}  // namespace tc
