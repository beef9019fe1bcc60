// The game's own sound recipes: each one reads cleanly and makes a sound of a sensible length
// and level; every effect the game design names exists, and the music loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/audio/audio_assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_synth.h"
#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace tc {
namespace {

// Loads every recipe the content directory registers and measures the rendered samples, naming the
// recipe in each failure. The fixture registers the directory before each test. The tests then
// look clips up through Assets, and asking a clip for its samples makes them on the spot.
class AudioContent : public ::testing::Test {
 protected:
  void SetUp() override { RegisterAudioAssets(TC_CONTENT_DIR); }
};

TEST_F(AudioContent, EveryRecipeMakesAnUnclippedAudibleClipWithoutErrors) {
  // Opened before the lookups, so errors logged while a recipe is read or rendered in this loop
  // are counted at the end.
  LogCapture log;
  const auto names = Assets::Names("audio");
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    auto* clip = Assets::Find<AudioClip>(name);
    ASSERT_NE(clip, nullptr) << name;
    int peak = 0;
    for (int16_t s : clip->Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // The extra 1 leaves room for rounding to whole sample values. The floor checked next is 32767
    // / 5 = 6553, a fifth of full scale.
    EXPECT_LE(peak, static_cast<int>(kSynthPeak * 32767) + 1) << name;
    EXPECT_GE(peak, 32767 / 5) << name << " is too quiet";
    if (clip->category == AudioCategory::Music) {
      EXPECT_TRUE(clip->loopable) << name;
      EXPECT_GE(clip->duration(), 8.0f) << name;
      EXPECT_LE(clip->duration(), 40.0f) << name;
    } else {
      EXPECT_GE(clip->duration(), 0.02f) << name;
      EXPECT_LE(clip->duration(), 2.5f) << name << ": effects stay short";
    }
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
}

TEST_F(AudioContent, TheEffectsAndLoopsTheGameNeedsExist) {
  for (const char* name : {"punch", "roar", "explosion", "coin", "hurt", "death", "jump_boost", "shop_success",
                           "shop_fail", "ui_click", "music_menu", "music_swamp", "music_mountain", "music_city",
                           "music_swamp_main", "music_mountain_main", "music_city_main"}) {
    auto* clip = Assets::Find<AudioClip>(name);
    ASSERT_NE(clip, nullptr) << name;
    // Compares two yes-or-no answers, so a music_ name filed as an effect fails, and so does an
    // effect filed as music.
    EXPECT_EQ(clip->category == AudioCategory::Music, std::string(name).rfind("music_", 0) == 0) << name;
  }
}

}  // namespace
}  // namespace tc
