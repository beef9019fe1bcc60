// AudioSource and AudioSystem without a device: play requests are recorded and voices run on
// the frame clock, so nothing here depends on sound actually coming out.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/audio_assets.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"

namespace tc {
namespace {

// Drives sources through play, stop, pause, focus loss and destruction, and reads the outcome back
// from the audio system's play log and voice queries. Clips are built by hand with ready samples,
// so their length alone decides how many frames a voice lasts. The fixture wires one source to a
// world, and time moves only when a test runs frames. The last two tests leave the fixture: one
// builds sources from JSON, the other opens a real device on a dummy driver.
std::unique_ptr<AudioClip> MakeClip(const char* name, float seconds, AudioCategory category = AudioCategory::Effect) {
  auto c = std::make_unique<AudioClip>();
  c->assetName = name;
  c->category = category;
  // The sample count is what gives the clip its length; the constant value 1000 only fills it.
  c->samples.assign(static_cast<size_t>(seconds * AudioClip::kSampleRate), int16_t{1000});
  return c;
}

/// A world, its audio system, and a source on an object "Hero/Mouth".
class AudioSourceTest : public ::testing::Test {
 protected:
  // Hero is the parent and Mouth carries the source, so logged paths read /Hero/Mouth and
  // destroying Hero has to reach a child's sounds.
  void SetUp() override {
    hero = world.CreateObject("Hero");
    mouth = world.CreateObject("Mouth", hero);
    source = mouth->AddComponent<AudioSource>();
    source->clip.Set("roar", roar.get());
  }
  // Moves the frame clock by n steps of 1/60 s; voices here end by this clock, not by real time.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(Time::kHeadlessFrameTime);
  }

  // The clips are declared before the world, so they are destroyed after it; sources and voices
  // refer to them by raw pointer until the world is gone.
  std::unique_ptr<AudioClip> roar = MakeClip("roar", 0.5f);  // 30 headless frames
  std::unique_ptr<AudioClip> punch = MakeClip("punch", 0.1f);
  std::unique_ptr<AudioClip> theme = MakeClip("theme", 2.0f, AudioCategory::Music);
  World world;
  // Bound from the world, so it has to stay declared below it.
  AudioSystem& audio = world.System<AudioSystem>();
  SceneObject* hero = nullptr;
  SceneObject* mouth = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayIsRecordedAndLastsTheClipsLengthOnTheFrameClock) {
  source->volume = 0.8f;
  source->pitch = 1.0f;
  source->Play();
  ASSERT_EQ(audio.playLog().size(), 1u);
  const PlayRequest& r = audio.playLog().back();
  EXPECT_EQ(r.clip, "roar");
  EXPECT_EQ(r.source, "/Hero/Mouth");
  EXPECT_FLOAT_EQ(r.volume, 0.8f);
  EXPECT_FALSE(r.oneShot);
  EXPECT_NE(r.voice, 0u);
  EXPECT_TRUE(source->IsPlaying());
  // 0.5 s × 60 = 30 frames: after 29 the voice must still run, and the 30th ends it.
  Frames(29);
  EXPECT_TRUE(source->IsPlaying());
  Frames(1);
  EXPECT_FALSE(source->IsPlaying()) << "0.5 s at 60 frames a second";
}

TEST_F(AudioSourceTest, PitchChangesTheLengthAndIsKeptInRange) {
  source->pitch = 2;
  source->Play();
  // 0.5 s at pitch 2 lasts 0.25 s, which is 15 frames.
  Frames(15);
  EXPECT_FALSE(source->IsPlaying()) << "twice the speed, half the length";

  LogCapture log;
  // An out-of-range pitch is still played, but at the limit and with a warning; the log holds the
  // pitch in use, not the one asked for.
  source->pitch = 9;
  source->Play();
  EXPECT_FLOAT_EQ(audio.playLog().back().pitch, AudioSystem::kMaxPitch);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "pitch 9 is outside"));
  source->pitch = 1.234f;
  source->Play();
  EXPECT_FLOAT_EQ(audio.playLog().back().pitch, 1.23f) << "pitch steps of 1/100";
}

TEST_F(AudioSourceTest, StopEndsTheMainClipAndPlayRestartsIt) {
  source->Play();
  AudioSystem::VoiceId first = audio.playLog().back().voice;
  source->Play();
  // The old voice id stays valid to ask about after its voice was cut; it just reports that it is
  // not playing.
  EXPECT_FALSE(audio.IsPlaying(first)) << "a second Play cuts the first";
  EXPECT_EQ(audio.PlayingCount(), 1u);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(audio.PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndOutliveStop) {
  source->loop = true;
  source->Play();
  source->PlayOneShot(punch.get(), 0.5f);
  source->PlayOneShot(punch.get(), 0.5f);
  // One looping main voice and two one-shots: a one-shot neither replaces the main clip nor an
  // earlier one-shot.
  EXPECT_EQ(audio.PlayingCount(), 3u);
  const PlayRequest& shot = audio.playLog().back();
  EXPECT_TRUE(shot.oneShot);
  // The source has loop set, so this shows that one-shots ignore the source's own flag.
  EXPECT_FALSE(shot.loop) << "one-shots never loop";
  EXPECT_FLOAT_EQ(shot.volume, 0.5f);
  source->Stop();
  EXPECT_EQ(audio.PlayingCount(), 2u);
  // The punch clip is 0.1 s, so 6 frames finish both remaining one-shots.
  Frames(6);
  EXPECT_EQ(audio.PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, LoopingClipPlaysUntilStopped) {
  source->loop = true;
  source->Play();
  // 300 frames are 5 s, ten times the clip's length.
  Frames(300);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_TRUE(audio.playLog().back().loop);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnEachActivationAndDeactivationSilencesAll) {
  auto* speaker = world.CreateObject("Speaker")->AddComponent<AudioSource>();
  speaker->clip.Set("theme", theme.get());
  speaker->playOnAwake = true;
  speaker->loop = true;
  // The component joined a live object before playOnAwake was set, so it is switched off and on to
  // give it an activation with the fields in place.
  speaker->SetEnabled(false);
  speaker->SetEnabled(true);
  EXPECT_TRUE(speaker->IsPlaying());
  speaker->PlayOneShot(punch.get());
  // Unlike Stop, deactivation also ends one-shots, so the count drops from 2 to 0.
  speaker->object().SetActive(false);
  EXPECT_EQ(audio.PlayingCount(), 0u);
  speaker->object().SetActive(true);
  EXPECT_TRUE(speaker->IsPlaying());
  // The newest log entry is the theme started by the second activation, not the punch played
  // before it.
  EXPECT_EQ(audio.playLog().back().category, AudioCategory::Music);
}

TEST_F(AudioSourceTest, DestroyingTheObjectSilencesItsSounds) {
  source->loop = true;
  source->Play();
  source->PlayOneShot(punch.get());
  // Destroying the parent only queues the work; the frame that follows carries it out and takes
  // Mouth and its voices along.
  world.Destroy(hero);
  Frames(1);
  EXPECT_EQ(audio.PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, MissingClipIsLoggedOnceAndNothingPlays) {
  LogCapture log;
  source->clip.Set("growl", nullptr);
  source->Play();
  source->Play();
  // Two failed plays give one warning, so a source that is triggered over and over does not flood
  // the log.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("AudioSource on /Hero/Mouth has no clip to play ('growl' was not found)"));
  EXPECT_TRUE(audio.playLog().empty());
  source->PlayOneShot(nullptr);
  EXPECT_TRUE(audio.playLog().empty());
}

TEST_F(AudioSourceTest, SlidersScaleVoicesByCategoryAndApplyWhilePlaying) {
  auto* speaker = world.CreateObject("Speaker")->AddComponent<AudioSource>();
  speaker->clip.Set("theme", theme.get());
  speaker->Play();
  source->volume = 0.5f;
  source->Play();
  // Log entries are in play order: the speaker's theme is entry 0 and the roar entry 1.
  AudioSystem::VoiceId music = audio.playLog()[0].voice, effect = audio.playLog()[1].voice;
  audio.SetMasterVolume(0.5f);
  audio.SetMusicVolume(0.4f);
  audio.SetEffectsVolume(3);  // clamped to 1
  EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.0f);
  // Loudness is source volume × master × category slider: the music gives 1 × 0.5 × 0.4 = 0.2, the
  // effect 0.5 × 0.5 × 1 = 0.25.
  EXPECT_FLOAT_EQ(audio.VoiceLoudness(music), 0.5f * 0.4f);
  EXPECT_FLOAT_EQ(audio.VoiceLoudness(effect), 0.5f * 0.5f * 1.0f);
  // The setter reaches the voice already playing: 1 × 0.5 × 1 = 0.5.
  source->SetVolume(1);
  EXPECT_FLOAT_EQ(audio.VoiceLoudness(effect), 0.5f);
}

TEST_F(AudioSourceTest, PauseHoldsPlayingVoicesButNotOnesStartedDuringIt) {
  source->Play();
  audio.Pause();
  // More than three times the clip's 30 frames, so a voice that kept counting would have ended.
  Frames(100);
  EXPECT_TRUE(source->IsPlaying()) << "held while paused";
  auto* click = world.CreateObject("Button")->AddComponent<AudioSource>();
  click->PlayOneShot(punch.get());
  Frames(6);
  // The one voice left is the held roar; Pause holds the voices present when it is called, not
  // later ones.
  EXPECT_EQ(audio.PlayingCount(), 1u) << "the click played out during the pause";
  audio.Resume();
  // No frame ran between Play and Pause, so the roar still has all of its 30 frames to go after
  // Resume.
  Frames(30);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, LostFocusMutesUntilFocusAndGameTimeAreBothBack) {
  // The time scale is global and the test relies on it, so it is set here rather than taken from
  // whatever ran before.
  Time::timeScale = 1;
  source->Play();
  audio.SetFocused(false);
  EXPECT_TRUE(audio.IsPaused());
  // The run pauses itself on losing focus; focus alone brings no sound back.
  Time::timeScale = 0;
  Frames(3);
  audio.SetFocused(true);
  Frames(3);
  EXPECT_TRUE(audio.IsPaused()) << "the paused run stays silent";
  Time::timeScale = 1;  // the player resumes
  // The hold is looked at again when a frame runs, so restoring the time scale needs this frame
  // before sound returns.
  Frames(1);
  EXPECT_FALSE(audio.IsPaused());
  EXPECT_FALSE(audio.IsHeldForFocus());

  // Game time running is not enough while the window is still away (menus keep running).
  audio.SetFocused(false);
  Frames(3);
  EXPECT_TRUE(audio.IsPaused());
  audio.SetFocused(true);
  Frames(1);
  EXPECT_FALSE(audio.IsPaused()) << "a menu's sound comes back with the focus";

  // A pause someone else made is not ended by focus coming back.
  audio.Pause();
  audio.SetFocused(false);
  audio.SetFocused(true);
  Frames(2);
  // Two frames with focus back and time running would lift a focus hold; an explicit Pause lasts
  // until Resume.
  EXPECT_TRUE(audio.IsPaused());
  audio.Resume();
}

TEST_F(AudioSourceTest, VoicesBeyondTheLimitAreRefusedAndTheLogStaysBounded) {
  LogCapture log;
  // No frame runs in this test, so no voice ends and the last 5 requests find every voice taken.
  for (int i = 0; i < AudioSystem::kMaxVoices + 5; ++i) source->PlayOneShot(roar.get());
  EXPECT_EQ(audio.PlayingCount(), static_cast<size_t>(AudioSystem::kMaxVoices));
  // A refused play is still logged, with voice 0 as the mark that nothing started.
  EXPECT_EQ(audio.playLog().back().voice, 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "voices are busy"));
  for (size_t i = 0; i < AudioSystem::kPlayLogLimit; ++i) source->PlayOneShot(punch.get());
  EXPECT_EQ(audio.playLog().size(), AudioSystem::kPlayLogLimit);
  // The log drops old entries at its limit while the counter goes on, and refused plays count too.
  EXPECT_EQ(audio.playCount(), AudioSystem::kMaxVoices + 5 + AudioSystem::kPlayLogLimit);
}

TEST(AudioSourceData, LoadsFromObjectDataAndPlaysOnAwake) {
  RegisterAudioAssets(std::string(TC_TEST_DATA_DIR) + "/data");
  World world;
  LoadContext ctx("speaker.json");
  Json node = Json::parse(R"({"name": "Speaker", "components": [
      {"type": "AudioSource", "clip": "blip", "volume": 0.25, "pitch": 1.5, "loop": true, "playOnAwake": true},
      {"type": "AudioSource", "clip": "nope"}]})");
  world.BeginBatch();
  SceneObject* o = BuildObject(world, node, nullptr, ctx);
  // References are resolved before EndBatch because components hear Created only when the batch
  // ends; playOnAwake then finds its clip already set.
  ctx.ResolveFixups();
  world.EndBatch();
  ASSERT_NE(o, nullptr);
  auto sources = o->GetComponents<AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[0]->clip.name(), "blip");
  EXPECT_FLOAT_EQ(sources[0]->volume, 0.25f);
  EXPECT_TRUE(sources[0]->IsPlaying());
  AudioSystem& audio = world.System<AudioSystem>();
  ASSERT_EQ(audio.playLog().size(), 1u);
  EXPECT_EQ(audio.playLog()[0].clip, "blip");
  EXPECT_FLOAT_EQ(audio.playLog()[0].pitch, 1.5f);
  EXPECT_TRUE(audio.playLog()[0].loop);
  // The unknown clip costs one error, whose path has index 1 for the second component, yet both
  // components are built.
  ASSERT_EQ(ctx.errors().size(), 1u);
  EXPECT_NE(ctx.errors()[0].find("speaker.json: /components/1/clip: missing audio 'nope'"), std::string::npos)
      << ctx.errors()[0];
}

TEST(AudioDevice, DummyDeviceStartsAndStopsVoices) {
  // SDL reads this variable when audio is opened, so it has to be set before OpenDevice; the dummy
  // driver needs no sound hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  World world;
  AudioSystem& audio = world.System<AudioSystem>();
  if (!audio.OpenDevice()) GTEST_SKIP() << "no audio driver";
  auto clip = MakeClip("tone", 1.0f);
  AudioSystem::PlayOptions o;
  o.pitch = 1.5f;
  AudioSystem::VoiceId v = audio.Play(*clip, o);
  ASSERT_NE(v, 0u);
  EXPECT_TRUE(audio.IsPlaying(v)) << "started on a mixer channel";
  o.pitch = 1;
  o.loop = true;
  AudioSystem::VoiceId w = audio.Play(*clip, o);
  EXPECT_TRUE(audio.IsPlaying(w));
  audio.Pause();
  EXPECT_TRUE(audio.IsPlaying(w)) << "paused is still playing";
  audio.Resume();
  audio.Stop(v);
  EXPECT_FALSE(audio.IsPlaying(v));
  // Closing the device ends the looping voice as well, before the clip it plays goes out of scope.
  audio.CloseDevice();
  EXPECT_FALSE(audio.IsPlaying(w));
  EXPECT_EQ(audio.playLog().size(), 2u);
}

}  // namespace
}  // namespace tc
