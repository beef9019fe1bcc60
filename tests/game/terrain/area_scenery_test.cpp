// The area look components and the shipped looks: every area's sprites and music exist, the
// scenery takes the current area's, the City has no danger sprite, and the decoration's
// music follows its menu or battle setting.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/audio_assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/render/render_assets.h"
#include "engine/render/sprite_renderer.h"
#include "game/terrain/area_look.h"
#include "game/terrain/background_modifier.h"
#include "game/terrain/bg_changer.h"
#include "game/terrain/current_area.h"
#include "game/terrain/decor_bg_changer.h"

namespace tc::test {
namespace {

// Runs small scenes against the shipped content and checks which sprites and clips the area
// components put on their renderers and audio sources. Each scene test sets the current area,
// builds the component and its targets, fills in the fields and then runs a single frame, after
// which the look must be in place. Expected values come from the same look that CurrentArea::Look
// returns, so assets are compared by pointer. The current area is static and outlives a test's
// world, which is why it goes back to Swamp after every test.
class AreaSceneryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Content::SetRoot(TC_CONTENT_DIR);
    RegisterRenderAssets(TC_CONTENT_DIR);
    RegisterAudioAssets(TC_CONTENT_DIR);
  }
  void TearDown() override { CurrentArea::Set(Area::Swamp); }

  SpriteRenderer* Renderer(const char* name) {
    return world.CreateObject(name)->AddComponent<SpriteRenderer>();
  }
  static const AreaLook& Look(Area a) {
    const AreaLook* l = CurrentArea::Look(a);
    EXPECT_NE(l, nullptr) << CurrentArea::Name(a);
    return *l;
  }

  World world;
};

TEST_F(AreaSceneryTest, EveryAreaHasItsSpritesAndMusicAndOnlyTheCityLacksADanger) {
  LogCapture log;
  for (Area a : {Area::Swamp, Area::Mountain, Area::City}) {
    const AreaLook& l = Look(a);
    EXPECT_TRUE(l.background) << CurrentArea::Name(a);
    EXPECT_TRUE(l.ground) << CurrentArea::Name(a);
    // Both sides are booleans: the City's danger reference must be empty, and the other two areas'
    // must be filled.
    EXPECT_EQ(static_cast<bool>(l.danger), a != Area::City) << CurrentArea::Name(a);
    EXPECT_TRUE(l.mainMusic) << CurrentArea::Name(a);
    EXPECT_TRUE(l.battleMusic) << CurrentArea::Name(a);
    EXPECT_NE(l.mainMusic.Get(), l.battleMusic.Get());
  }
  EXPECT_TRUE(Content::ReportedErrors().empty()) << log.Text();
}

TEST_F(AreaSceneryTest, ABgChangerTakesTheCurrentAreasBackgroundOrGround) {
  CurrentArea::Set(Area::Mountain);
  auto* back = Renderer("Back");
  // With spr left unset the component falls back to the renderer on its own object, and bg = true
  // selects the background.
  back->object().AddComponent<BgChanger>()->bg = true;  // its own renderer
  auto* floor = Renderer("Floor");
  auto* changer = world.CreateObject("Changer")->AddComponent<BgChanger>();
  // The opposite case: bg keeps its default, which selects the ground, and spr points to a
  // renderer on another object.
  changer->spr = floor;
  world.RunFrame(Time::kHeadlessFrameTime);
  EXPECT_EQ(back->GetSprite(), Look(Area::Mountain).background.Get());
  EXPECT_EQ(floor->GetSprite(), Look(Area::Mountain).ground.Get());
}

TEST_F(AreaSceneryTest, TheCityClearsTheDangerSpriteWhileTheSwampSetsIt) {
  for (Area a : {Area::City, Area::Swamp}) {
    CurrentArea::Set(a);
    auto* bg = Renderer("Bg");
    auto* danger = Renderer("Danger");
    // Start with a sprite already set, so that a null afterwards proves the component cleared it
    // and did not merely leave the renderer alone.
    danger->SetSpriteName("area_mountain/danger");
    auto* m = world.CreateObject("Block")->AddComponent<BackgroundModifier>();
    m->bgSpr = bg;
    m->dangerSpr = danger;
    world.RunFrame(Time::kHeadlessFrameTime);
    EXPECT_EQ(bg->GetSprite(), Look(a).background.Get()) << CurrentArea::Name(a);
    EXPECT_EQ(danger->GetSprite(), Look(a).danger.Get()) << CurrentArea::Name(a);
    EXPECT_EQ(danger->GetSprite() == nullptr, a == Area::City);
  }
}

TEST_F(AreaSceneryTest, ADecorationDressesEveryRendererAndPlaysTheMenuOrBattleMusic) {
  CurrentArea::Set(Area::City);
  for (bool menu : {true, false}) {
    auto* decor = world.CreateObject("Decor")->AddComponent<DecorBgChanger>();
    auto* music = decor->object().AddComponent<AudioSource>();
    auto* b1 = Renderer("B1");
    auto* b2 = Renderer("B2");
    auto* g1 = Renderer("G1");
    decor->backgrounds = {b1, b2};
    decor->grounds = {g1};
    decor->bgm = music;
    decor->main = menu;
    world.RunFrame(Time::kHeadlessFrameTime);
    const AreaLook& l = Look(Area::City);
    EXPECT_EQ(b1->GetSprite(), l.background.Get());
    EXPECT_EQ(b2->GetSprite(), l.background.Get());
    EXPECT_EQ(g1->GetSprite(), l.ground.Get());
    EXPECT_EQ(music->clip.Get(), (menu ? l.mainMusic : l.battleMusic).Get()) << (menu ? "menu" : "battle");
    EXPECT_TRUE(music->IsPlaying());
  }
}

TEST_F(AreaSceneryTest, ARandomDecorationDrawsAnyOfTheThreeAreasWhateverTheCurrentOne) {
  CurrentArea::Set(Area::Swamp);
  std::set<Sprite*> seen;
  // The seeds are fixed, so the result repeats. With an even draw, 40 tries would miss a given
  // area with a chance of (2/3)^40, about one in ten million.
  for (int seed = 1; seed <= 40; ++seed) {
    Random::Seed(static_cast<uint64_t>(seed));
    auto* decor = world.CreateObject("Decor")->AddComponent<DecorBgChanger>();
    auto* g = Renderer("G");
    decor->grounds = {g};
    decor->random = true;
    world.RunFrame(Time::kHeadlessFrameTime);
    seen.insert(g->GetSprite());
  }
  // Comparing whole sets checks both directions: each area's ground was drawn at least once, and
  // nothing else was, a null sprite included.
  std::set<Sprite*> all = {Look(Area::Swamp).ground.Get(), Look(Area::Mountain).ground.Get(),
                           Look(Area::City).ground.Get()};
  EXPECT_EQ(seen, all);
}

}  // namespace
}  // namespace tc::test
