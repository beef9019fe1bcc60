// Clips from recipes: their length is known at once and their samples are made only when a sound
// device needs them (on the main thread or a worker, the same samples either way); without a
// device a voice keeps its state on the frame clock and nothing is synthesised.
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/audio/audio_assets.h"
#include "engine/audio/audio_recipe.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_synth.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"

namespace tc {
namespace {

const std::string kBlip = std::string(TC_TEST_DATA_DIR) + "/data/audio/blip.json";

std::unique_ptr<AudioClip> LoadBlip() {
  LoadContext ctx(kBlip);
  auto clip = LoadAudioClip(kBlip, "blip", ctx);
  EXPECT_TRUE(ctx.ok());
  return clip;
}

/// A tone of `seconds`, long enough to still play when a worker has made it.
std::unique_ptr<AudioClip> ToneClip(float seconds) {
  AudioRecipe r;
  r.layers.resize(1);
  r.layers[0].length = seconds;
  auto clip = std::make_unique<AudioClip>();
  clip->assetName = "tone";
  clip->SetRecipe(r);
  return clip;
}

/// Waits (real time, bounded) for a worker to finish the clip's samples.
bool WaitReady(const AudioClip& clip) {
  for (int i = 0; i < 5000 && !clip.IsReady(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return clip.IsReady();
}

TEST(AudioClipFromRecipe, LengthIsKnownAtOnceAndTheSamplesAreMadeOnFirstNeed) {
  // The samples the recipe renders to when made straight away.
  LoadContext ctx(kBlip);
  AudioClip want;
  SynthesizeAudio(ReadAudioRecipe(*Content::ReadJson(kBlip, ctx), ctx), want);
  ASSERT_FALSE(want.samples.empty());

  for (bool onWorker : {false, true}) {
    SCOPED_TRACE(onWorker ? "made on a worker" : "made when asked");
    auto clip = LoadBlip();
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->IsReady()) << "reading the recipe synthesises nothing";
    EXPECT_EQ(clip->length(), want.samples.size());
    EXPECT_NEAR(clip->duration(), 0.15f, 1e-3f);
    if (onWorker) {
      clip->Prepare();
      clip->Prepare();  // a second call changes nothing
    }
    EXPECT_EQ(clip->Samples(), want.samples);
    EXPECT_TRUE(clip->IsReady());
    EXPECT_EQ(clip->length(), want.samples.size());
  }
}

TEST(AudioClipFromRecipe, ADeviceLessRunKeepsTheVoicesStateAndMakesNothing) {
  World world;
  auto clip = ToneClip(0.5f);
  const int frames = static_cast<int>(std::ceil(clip->duration() / Time::kHeadlessFrameTime));
  ASSERT_GT(frames, 20);
  auto* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
  source->clip.Set("tone", clip.get());
  source->Play();
  AudioSystem& audio = world.System<AudioSystem>();
  ASSERT_EQ(audio.playLog().size(), 1u);
  EXPECT_NE(audio.playLog().back().voice, 0u);
  for (int i = 0; i < frames - 1; ++i) world.RunFrame(Time::kHeadlessFrameTime);
  EXPECT_TRUE(source->IsPlaying());
  world.RunFrame(Time::kHeadlessFrameTime);
  EXPECT_FALSE(source->IsPlaying()) << "as long as the recipe's sound";
  EXPECT_FALSE(clip->IsReady()) << "without a device nothing is synthesised";
}

class AudioDeviceLazy : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!audio.OpenDevice()) GTEST_SKIP() << "no audio driver";
  }
  World world;
  AudioSystem& audio = world.System<AudioSystem>();
};

TEST_F(AudioDeviceLazy, AVoiceWhoseClipIsBeingMadeStartsWhenItIsThere) {
  auto clip = ToneClip(3.0f);
  AudioSystem::PlayOptions o;
  o.loop = true;
  AudioSystem::VoiceId v = audio.Play(*clip, o);
  ASSERT_NE(v, 0u);
  EXPECT_TRUE(audio.IsPlaying(v)) << "playing from the request on, while its samples are made";
  EXPECT_EQ(audio.PlayingCount(), 1u);
  ASSERT_TRUE(WaitReady(*clip)) << "the play handed the clip to a worker";
  world.RunFrame(1.0f / 60);
  EXPECT_TRUE(audio.IsPlaying(v)) << "now on a mixer channel";
  audio.Stop(v);
  EXPECT_FALSE(audio.IsPlaying(v));
  // Played again, the clip is there and the voice starts at once.
  AudioSystem::VoiceId w = audio.Play(*clip, o);
  EXPECT_TRUE(audio.IsPlaying(w));
  audio.CloseDevice();
  EXPECT_FALSE(audio.IsPlaying(w));
}

TEST_F(AudioDeviceLazy, AVoiceStoppedOrClosedBeforeItsClipIsMadeNeverSounds) {
  auto stopped = ToneClip(2.0f), closed = ToneClip(2.5f);
  AudioSystem::VoiceId a = audio.Play(*stopped, {});
  AudioSystem::VoiceId b = audio.Play(*closed, {});
  audio.Stop(a);
  EXPECT_FALSE(audio.IsPlaying(a));
  EXPECT_TRUE(audio.IsPlaying(b));
  ASSERT_TRUE(WaitReady(*stopped));
  world.RunFrame(1.0f / 60);
  EXPECT_FALSE(audio.IsPlaying(a)) << "a stopped voice does not start when its sound arrives";
  audio.CloseDevice();
  EXPECT_FALSE(audio.IsPlaying(b));
  ASSERT_TRUE(WaitReady(*closed));
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(audio.PlayingCount(), 0u);
}

}  // namespace
}  // namespace tc
