// A headless run plays no sound and draws nothing, so it makes neither: the run asks for its
// sounds (the voices keep their state) but no clip is synthesised and no sprite rasterised.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/options.h"
#include "app/run.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"

namespace {

TEST(HeadlessRun, SynthesisesNoSoundAndRasterisesNoSprite) {
  tc::SetUpContent(TC_CONTENT_DIR);
  // Other tests of this program may have made some already; only what changes here counts.
  std::map<std::string, bool> soundMade;
  for (const std::string& name : tc::Assets::Names("audio"))
    if (auto* clip = tc::Assets::Find<tc::AudioClip>(name)) soundMade[name] = clip->IsReady();
  std::map<const tc::Sprite*, bool> pixelsMade;
  for (const tc::Sprite* s : tc::SpriteLibrary::Loaded()) pixelsMade[s] = s->HasSurface();

  tc::Options o;
  o.headless = true;
  o.scene = "Endless";
  o.seed = 7;
  o.seconds = 8;
  o.autopilot = true;
  tc::Json summary;
  std::string error;
  uint64_t plays = 0;
  ASSERT_TRUE(tc::RunHeadless(o, summary, error, [&](tc::World& world) {
    plays = world.System<tc::AudioSystem>().playCount();
  })) << error;
  EXPECT_GT(plays, 0u) << "the run asked for its music and effects";

  for (const auto& [name, made] : soundMade) {
    if (!made) {
      EXPECT_FALSE(tc::Assets::Find<tc::AudioClip>(name)->IsReady()) << name << " was synthesised";
    }
  }
  int loaded = 0;
  for (const tc::Sprite* s : tc::SpriteLibrary::Loaded()) {
    ++loaded;
    auto it = pixelsMade.find(s);
    if (it == pixelsMade.end() || !it->second) {
      EXPECT_FALSE(s->HasSurface()) << s->assetName << " was rasterised";
    }
  }
  EXPECT_GT(loaded, 20) << "the run's templates loaded their art";
}

}  // namespace
