// The equipped skin pattern on the dressed hero: each pattern lays its motif over the skin of every
// skin piece and nowhere else, "plain" draws nothing, and dressing again after a change of pattern
// leaves nothing of the old one.
#include <SDL.h>

#include <vector>

#include "build_fixture.h"
#include "engine/render/sprite.h"
#include "game/build/skin_pattern.h"

namespace tc::test {
namespace {

class SkinPatternTest : public HeroBuildTest {
 protected:
  void SetUp() override {
    HeroBuildTest::SetUp();
    UnequipAll();
    Equip("head", "rex_head", 0);
    Equip("body", "rex_body", 0);
    Equip("arms", "rex_arms", 0);
    Equip("legs", "rex_legs", 0);
  }
  /// Every dressed piece: its renderer and the catalogue's own sprite for it.
  struct Piece {
    SpriteRenderer* renderer;
    Sprite* plain;
  };
  std::vector<Piece> Pieces() const {
    std::vector<Piece> out;
    const std::string atlas = store->equippedD["atlas"]->data;
    for (const auto* list : {&upgrader->headSprites, &upgrader->bodySprites, &upgrader->armsSprites, &upgrader->legsSprites})
      for (const Ref<SpriteRenderer>& r : *list)
        out.push_back({r.Get(), catalogue->GetSprite(atlas, "rex", r->object().name)});
    return out;
  }
  void Dress(const std::string& pattern) {
    store->equippedD["pattern"]->data = pattern;
    upgrader->Setup();
  }
};

bool IsSkinPiece(const std::string& name) { return name != "eye" && name != "claw" && name != "belly"; }

// The patterned sprite keeps the piece's own shapes, in order, and adds the motif's among them.
bool HoldsAllShapesOf(const Sprite& patterned, const Sprite& plain) {
  size_t next = 0;
  for (const ArtShape& s : patterned.shapes)
    if (next < plain.shapes.size() && s.type == plain.shapes[next].type && s.fill == plain.shapes[next].fill &&
        s.points == plain.shapes[next].points && s.center == plain.shapes[next].center)
      ++next;
  return next == plain.shapes.size();
}

TEST_F(SkinPatternTest, EachPatternShowsOnEverySkinPieceAndPlainShowsNone) {
  struct Case {
    const char* pattern;
    const char* skin;
    bool drawn;
  };
  const Case cases[] = {
      {"plain", "skin_green", false}, {"stripes", "skin_green", true}, {"spots", "skin_green", true},
      {"scales", "skin_green", true},  {"scales", "skin_gold", true},   {"stripes", "skin_crimson", true},
      {"plain", "skin_frost", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " on " + c.skin);
    store->equippedD["atlas"]->data = c.skin;
    Dress(c.pattern);
    int patternedPieces = 0;
    for (const Piece& p : Pieces()) {
      const std::string name = p.renderer->object().name;
      SCOPED_TRACE(name);
      ASSERT_NE(p.plain, nullptr);
      Sprite* worn = p.renderer->GetSprite();
      ASSERT_NE(worn, nullptr);
      if (!c.drawn || !IsSkinPiece(name)) {
        EXPECT_EQ(worn, p.plain);
        continue;
      }
      EXPECT_EQ(worn->assetName, "patterned/" + std::string(c.skin) + ".rex_" + name + "." + c.pattern);
      // Same rectangle and pivot, so the piece still turns about its joint.
      EXPECT_EQ(worn->RectMin(), p.plain->RectMin());
      EXPECT_EQ(worn->RectMax(), p.plain->RectMax());
      EXPECT_TRUE(HoldsAllShapesOf(*worn, *p.plain));
      const size_t added = worn->shapes.size() - p.plain->shapes.size();
      if (added > 0) ++patternedPieces;
      // Every added shape is a darker shade of a colour of the piece, with no outline of its own.
      for (const ArtShape& s : worn->shapes) {
        bool own = false;
        for (const ArtShape& o : p.plain->shapes) own = own || (s.fill == o.fill && s.points == o.points && s.center == o.center);
        if (own) continue;
        EXPECT_EQ(s.outlineWidth, 0);
        bool shadeOfPiece = false;
        for (const ArtShape& o : p.plain->shapes)
          shadeOfPiece = shadeOfPiece || (s.fill.r < o.fill.r && s.fill.g < o.fill.g && s.fill.b <= o.fill.b &&
                                          std::abs(s.fill.r / o.fill.r - s.fill.g / o.fill.g) < 1e-3f);
        EXPECT_TRUE(shadeOfPiece);
      }
    }
    // The big pieces (torso, neck, tail, thighs, shins...) all carry some of the motif.
    if (c.drawn) {
      EXPECT_GE(patternedPieces, 8);
    }
  }
}

TEST_F(SkinPatternTest, DressingAgainAfterAChangeOfPatternLeavesNothingOfTheOldOne) {
  Dress("stripes");
  Dress("spots");
  for (const Piece& p : Pieces()) {
    SCOPED_TRACE(p.renderer->object().name);
    EXPECT_EQ(p.renderer->GetSprite()->assetName.find("stripes"), std::string::npos);
    if (IsSkinPiece(p.renderer->object().name)) {
      EXPECT_NE(p.renderer->GetSprite()->assetName.find("spots"), std::string::npos);
    }
  }
  Dress("plain");
  for (const Piece& p : Pieces()) EXPECT_EQ(p.renderer->GetSprite(), p.plain) << p.renderer->object().name;
  // Dressing twice in the same pattern hands out the same sprite, not a new one each time.
  Dress("scales");
  Sprite* first = On<SpriteRenderer>("Art/Body/torso")->GetSprite();
  Dress("scales");
  EXPECT_EQ(On<SpriteRenderer>("Art/Body/torso")->GetSprite(), first);
}

// Drawn, the pattern adds no pixel outside the piece.
TEST_F(SkinPatternTest, ThePatternNeverPaintsOutsideThePiece) {
  for (const char* pattern : {"stripes", "spots", "scales"}) {
    Dress(pattern);
    for (const Piece& p : Pieces()) {
      if (!IsSkinPiece(p.renderer->object().name)) continue;
      SCOPED_TRACE(std::string(pattern) + " " + p.renderer->object().name);
      SDL_Surface* plain = p.plain->Surface();
      SDL_Surface* worn = p.renderer->GetSprite()->Surface();
      ASSERT_NE(plain, nullptr);
      ASSERT_NE(worn, nullptr);
      ASSERT_EQ(plain->w, worn->w);
      ASSERT_EQ(plain->h, worn->h);
      int outside = 0;
      for (int y = 0; y < plain->h; ++y) {
        const auto* a = static_cast<const Uint8*>(plain->pixels) + y * plain->pitch;
        const auto* b = static_cast<const Uint8*>(worn->pixels) + y * worn->pitch;
        // Where the plain piece is clear or only its soft edge: a pixel of the piece's inside
        // that the rasteriser left a little see-through may rightly be painted over.
        for (int x = 0; x < plain->w; ++x) outside += a[x * 4 + 3] < 128 && b[x * 4 + 3] > a[x * 4 + 3] + 8;
      }
      EXPECT_EQ(outside, 0);
    }
  }
}

TEST_F(SkinPatternTest, AMissingMotifIsReportedAndTheHeroIsDressedPlain) {
  EXPECT_EQ(PatternMotif("zigzag"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "patterns/zigzag"));
  EXPECT_EQ(PatternMotif("plain"), nullptr);
  EXPECT_EQ(PatternMotif(""), nullptr);
  EXPECT_EQ(PatternedSprite(nullptr, PatternMotif("stripes")), nullptr);
}

}  // namespace
}  // namespace tc::test
