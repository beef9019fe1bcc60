// Sprites from atlas files: rectangles and pivots, rasterised pixels, and bad data that never crashes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/render/render_assets.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"
#include "render_test_support.h"

namespace tc {
namespace {

class SpriteLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SpriteLibrary::Clear();
    RegisterRenderAssets(TC_TEST_DATA_DIR "/data");
  }
  void TearDown() override { SpriteLibrary::Clear(); }
};

TEST_F(SpriteLibraryTest, RectangleAndPivotFollowTheArt) {
  std::string err;
  auto* box = dynamic_cast<Sprite*>(Assets::Find("sprite", "good/box", &err));
  ASSERT_NE(box, nullptr) << err;
  // Fixed bounds: 2 x 1 units with the pivot a quarter from the left, on the bottom edge.
  EXPECT_FLOAT_EQ(box->size.x, 2);
  EXPECT_FLOAT_EQ(box->size.y, 1);
  EXPECT_FLOAT_EQ(box->pivot.x, 0.25f);
  EXPECT_FLOAT_EQ(box->pivot.y, 0);
  EXPECT_EQ(box->PixelWidth(), 64);
  EXPECT_EQ(box->PixelHeight(), 32);
  // Headless use needs no pixels: none are made until something draws.
  EXPECT_FALSE(box->HasSurface());

  // Fitted bounds: a unit circle plus its 0.1 outline and one texel of margin, centred.
  Sprite* dot = SpriteLibrary::Find("good/dot");
  ASSERT_NE(dot, nullptr);
  EXPECT_NEAR(dot->size.x, 2.2f + 2.0f / 32, 1e-3f);
  EXPECT_NEAR(dot->pivot.x, 0.5f, 1e-3f);
  EXPECT_NEAR(dot->pivot.y, 0.5f, 1e-3f);
  // A stroke's ends are round: half its width plus the outline beyond each end point.
  Sprite* stick = SpriteLibrary::Find("good/stick");
  ASSERT_NE(stick, nullptr);
  EXPECT_NEAR(stick->RectMin().x, -(0.1f + 0.1f + 1.0f / 32), 1e-3f);
  EXPECT_NEAR(stick->RectMax().x, 2 + 0.1f + 0.1f + 1.0f / 32, 1e-3f);
}

TEST_F(SpriteLibraryTest, RasterisedPixelsHaveSmoothEdges) {
  Sprite* dot = SpriteLibrary::Find("good/dot");
  ASSERT_NE(dot, nullptr);
  SDL_Surface* s = dot->Surface();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, dot->PixelWidth());
  auto centre = test::PixelAt(s, s->w / 2, s->h / 2);
  EXPECT_EQ(centre.g, 255);
  EXPECT_EQ(centre.a, 255);
  EXPECT_EQ(test::PixelAt(s, 0, 0).a, 0);
  // The outline is the atlas's dark colour, just inside the shape's edge.
  auto rim = test::PixelAt(s, s->w / 2, 2);
  EXPECT_LT(rim.r + rim.g + rim.b, 150);
  bool partial = false;
  for (int x = 0; x < s->w && !partial; ++x) {
    int a = test::PixelAt(s, x, s->h / 2).a;
    partial = a > 0 && a < 255;
  }
  EXPECT_TRUE(partial) << "edges are supersampled, so some pixel is partly covered";
}

TEST_F(SpriteLibraryTest, BadShapesAreReportedWithFileAndPlace) {
  LogCapture log;
  Sprite* fine = SpriteLibrary::Find("bad/fine");
  ASSERT_NE(fine, nullptr);
  EXPECT_EQ(fine->shapes.size(), 1u);
  Sprite* broken = SpriteLibrary::Find("bad/broken");
  ASSERT_NE(broken, nullptr) << "a sprite with bad shapes still exists, with the good ones";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "bad.json: /sprites/broken/shapes/0: a Polygon needs at least three points"))
      << log.Text();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "/sprites/broken/shapes/1/type: unknown ShapeType value 'Hexagon'"))
      << log.Text();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "/sprites/broken/shapes/2/colour: unknown field 'colour'")) << log.Text();
  // The circle with the misspelt key keeps its other fields.
  ASSERT_EQ(broken->shapes.size(), 1u);
  EXPECT_EQ(broken->shapes[0].type, ShapeType::Circle);
}

TEST_F(SpriteLibraryTest, MissingAndUnreadableAtlasesGiveReasons) {
  struct Case {
    const char* name;
    const char* why;
  } cases[] = {
      {"nowhere/thing", "no atlas 'nowhere'"},
      {"good/nothing", "atlas 'good' has no sprite 'nothing'"},
      {"truncated/a", "could not be read"},
      {"plainname", "a sprite is named \"atlas/name\""},
  };
  for (const Case& c : cases) {
    LogCapture log;
    std::string err;
    EXPECT_EQ(Assets::Find("sprite", c.name, &err), nullptr) << c.name;
    EXPECT_NE(err.find(c.why), std::string::npos) << c.name << ": " << err;
  }
  LogCapture log;
  SpriteLibrary::Clear();
  SpriteLibrary::Find("truncated/a");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "truncated.json")) << log.Text();
}

TEST_F(SpriteLibraryTest, NamesListEveryAtlasAndTheBuiltins) {
  LogCapture quiet;
  auto names = Assets::Names("sprite");
  for (const char* want : {"builtin/white", "builtin/soft", "good/box", "good/dot", "bad/fine"})
    EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want;
  // A window loads every atlas once its first frame is up, so that art workers make every sprite.
  SpriteLibrary::Clear();
  EXPECT_EQ(SpriteLibrary::LoadedCount(), 0u);
  SpriteLibrary::LoadAll();
  EXPECT_EQ(SpriteLibrary::LoadedCount(), names.size());
}

}  // namespace
}  // namespace tc
