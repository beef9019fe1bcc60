// The sprite shatterer: the cut geometry, fragments as bodies with their piece of the art, and
// the building add-on that turns them into units.
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "game/modifiers/building_addon.h"
#include "game/modifiers/disable_colliders_on_death.h"
#include "game/modifiers/explode_on_death.h"
#include "game/modifiers/play_sound_on_death.h"
#include "game/modifiers/shatter_cut.h"
#include "game/modifiers/sprite_shatterer.h"
#include "modifier_fixture.h"

namespace tc::test {
namespace {

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

bool ConvexCounterClockwise(const std::vector<Vec2>& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    if (Cross(b - a, c - b) < -1e-5f) return false;
  }
  return PolygonArea(p) > 0;
}

TEST(ShatterCut, PiecesAreConvexAndCoverTheRectangle) {
  for (int count : {1, 2, 5, 9}) {
    auto pieces = CutRectangle({-1, -1}, {2, 1}, count, static_cast<uint64_t>(count));
    EXPECT_EQ(static_cast<int>(pieces.size()), count);
    float area = 0;
    for (auto& p : pieces) {
      EXPECT_TRUE(ConvexCounterClockwise(p)) << count;
      area += PolygonArea(p);
      for (Vec2 v : p) {
        EXPECT_GE(v.x, -1 - 1e-4f);
        EXPECT_LE(v.x, 2 + 1e-4f);
        EXPECT_GE(v.y, -1 - 1e-4f);
        EXPECT_LE(v.y, 1 + 1e-4f);
      }
    }
    EXPECT_NEAR(area, 6, 1e-3) << count;
  }
  // The same seed cuts the same way; the game's own random sequence is untouched.
  Random::Seed(5);
  const uint32_t before = Random::NextU32();
  Random::Seed(5);
  auto a = CutRectangle({0, 0}, {1, 1}, 4, 42);
  auto b = CutRectangle({0, 0}, {1, 1}, 4, 42);
  EXPECT_EQ(Random::NextU32(), before);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]);
}

TEST(ShatterCut, ClippingKeepsOnlyWhatIsInside) {
  const std::vector<Vec2> window{{1, 1}, {3, 1}, {3, 3}, {1, 3}};
  // A square overlapping a quarter of it.
  EXPECT_NEAR(PolygonArea(ClipToConvex({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, window)), 1, 1e-5);
  // A concave L-shape: 1 square unit of its bar and 1.5 of its column lie inside.
  const std::vector<Vec2> ell{{0, 0}, {4, 0}, {4, 1.5f}, {2, 1.5f}, {2, 4}, {0, 4}};
  EXPECT_NEAR(PolygonArea(ClipToConvex(ell, window)), 2.5f, 1e-5);
  // Outside entirely.
  EXPECT_TRUE(ClipToConvex({{5, 5}, {6, 5}, {6, 6}}, window).empty());

  // A path through the window, out and back in: two runs, cut at the edges.
  auto runs = ClipPathToConvex({{0, 2}, {2, 2}, {2, 4}, {2.5f, 4}, {2.5f, 2}}, false, window);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_NEAR(runs[0].front().x, 1, 1e-5);
  EXPECT_NEAR(runs[0].back().y, 3, 1e-5);
  EXPECT_NEAR(runs[1].front().y, 3, 1e-5);
  EXPECT_NEAR(runs[1].back().y, 2, 1e-5);
}

class Shattering : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    SpriteArt art;
    ArtShape wall;
    wall.type = ShapeType::Rect;
    wall.center = {0, 0};
    wall.size = {2, 2};
    wall.fill = {0.8f, 0.3f, 0.2f, 1};
    ArtShape roof;
    roof.type = ShapeType::Polygon;
    roof.points = {{-1.2f, 1}, {1.2f, 1}, {0, 2}};
    roof.fill = {0.3f, 0.3f, 0.3f, 1};
    ArtShape crack;
    crack.type = ShapeType::Stroke;
    crack.points = {{-0.8f, -0.8f}, {0.8f, 0.8f}};
    crack.width = 0.05f;
    art.shapes = {wall, roof, crack};
    sprite = SpriteLibrary::Add("shatter_test", "house", art, ArtAtlas());

    house = MakeUnit("House", 50, Affinity::Neutral, {10, 3});
    AddBody(house->object(), {2, 2});
    house->GetComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Static;
    auto* renderer = house->object().AddComponent<SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->orderInLayer = 4;
    shatterer = house->object().AddComponent<SpriteShatterer>();
    shatterer->fragmentCount = 6;
    house->object().AddComponent<ExplodeOnDeath>();
    addon = house->object().AddComponent<BuildingAddon>();
    addon->fragmentAffinity = Affinity::Neutral;
    addon->fragmentHealth = 7;
    addon->audioVolume = 0.5f;
    addon->audioPitch = 1.2f;
    crash.assetName = "crash";
    addon->deathSounds = {AssetRef<AudioClip>(&crash)};
  }

  Sprite* sprite = nullptr;
  UnitBase* house = nullptr;
  SpriteShatterer* shatterer = nullptr;
  BuildingAddon* addon = nullptr;
  AudioClip crash;
};

TEST_F(Shattering, ExplodeReplacesTheObjectWithFragmentBodiesCarryingPiecesOfTheArt) {
  Frames(1);
  house->Die();
  const auto fragments = shatterer->lastFragments();
  ASSERT_GE(fragments.size(), 4u);
  ASSERT_LE(fragments.size(), 6u);
  Frames(1);
  EXPECT_EQ(CountRoots("House"), 0);
  for (SceneObject* f : fragments) {
    auto* body = f->GetComponent<Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bodyType, RigidbodyType2D::Dynamic);
    EXPECT_GT(body->mass, 0);
    EXPECT_EQ(f->layer, ProjectSettings::Current().LayerIndex("Debris"));
    auto* collider = f->GetComponent<PolygonCollider2D>();
    ASSERT_NE(collider, nullptr);
    EXPECT_GE(collider->points.size(), 3u);
    auto* art = f->GetComponent<SpriteRenderer>();
    ASSERT_NE(art, nullptr);
    ASSERT_NE(art->GetSprite(), nullptr);
    EXPECT_FALSE(art->GetSprite()->shapes.empty());
    EXPECT_EQ(art->orderInLayer, 4);
    // Each piece lies where it was in the house (the sprite spans x 9..11, y 2..5).
    const Vec3 p = f->position();
    EXPECT_GT(p.x, 8.8f);
    EXPECT_LT(p.x, 11.2f);
    EXPECT_GT(p.y, 1.8f);
    EXPECT_LT(p.y, 5.2f);
    // Every point of the piece's art lies inside the piece's own outline.
    const auto& outline = collider->points;
    for (const ArtShape& shape : art->GetSprite()->shapes)
      for (Vec2 v : shape.points)
        for (size_t i = 0; i < outline.size(); ++i)
          EXPECT_GE(Cross(outline[(i + 1) % outline.size()] - outline[i], v - outline[i]), -1e-4f) << f->name;
  }
}

TEST_F(Shattering, FragmentsFlyOutwardFromTheMiddle) {
  shatterer->pushSpeed = 5;
  shatterer->upwardSpeed = 0;
  Frames(1);
  house->Die();
  const Vec2 middle{10, 3.5f};  // the middle of the sprite's rectangle
  for (SceneObject* f : shatterer->lastFragments()) {
    const Vec2 v = f->GetComponent<Rigidbody2D>()->velocity();
    const Vec2 out = f->position().xy() - middle;
    EXPECT_GT(Vec2::Dot(v, out), 0) << f->name;
    EXPECT_NEAR(v.Length(), 5, 1e-3) << f->name;
  }
}

TEST_F(Shattering, BuildingFragmentsBecomeUnitsThatBreakInTurn) {
  Frames(1);
  house->Die();
  const auto fragments = shatterer->lastFragments();
  ASSERT_FALSE(fragments.empty());
  for (SceneObject* f : fragments) {
    auto* unit = f->GetComponent<UnitBase>();
    ASSERT_NE(unit, nullptr);
    EXPECT_FLOAT_EQ(unit->hp, 7);
    EXPECT_FLOAT_EQ(unit->maxHp, 7);
    EXPECT_EQ(unit->affinity, Affinity::Neutral);
    auto* source = f->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_FLOAT_EQ(source->pitch, 1.2f);
    auto* sound = f->GetComponent<PlaySoundOnDeath>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->audioClip.Get(), &crash);
    EXPECT_EQ(sound->target.Get(), unit);
    EXPECT_EQ(sound->audioSource.Get(), source);
    ASSERT_NE(f->GetComponent<DisableCollidersOnDeath>(), nullptr);
  }
  Frames(3);
  UnitBase* piece = fragments.front()->GetComponent<UnitBase>();
  Damage punch(20);
  EXPECT_FLOAT_EQ(punch.Apply(*piece), 7);
  EXPECT_TRUE(piece->isDead);
  EXPECT_TRUE(fragments.front()->GetComponent<PolygonCollider2D>()->isTrigger);
}

TEST_F(Shattering, TheSameSpriteIsCutOnceAndAMirroredBuildingBreaksMirrored) {
  Frames(1);
  house->Die();
  std::vector<const Sprite*> first;
  std::vector<float> firstX;
  for (SceneObject* f : shatterer->lastFragments()) {
    first.push_back(f->GetComponent<SpriteRenderer>()->GetSprite());
    firstX.push_back(f->position().x - 10);
  }
  Frames(1);

  UnitBase* mirrored = MakeUnit("Mirrored", 50, Affinity::Neutral, {30, 3});
  mirrored->object().SetLocalScale({-1, 1, 1});
  mirrored->object().AddComponent<SpriteRenderer>()->SetSprite(sprite);
  auto* s2 = mirrored->object().AddComponent<SpriteShatterer>();
  s2->fragmentCount = 6;
  s2->explode();
  ASSERT_EQ(s2->lastFragments().size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    SceneObject* f = s2->lastFragments()[i];
    EXPECT_EQ(f->GetComponent<SpriteRenderer>()->GetSprite(), first[i]);
    EXPECT_NEAR(f->position().x - 30, -firstX[i], 1e-4);
    EXPECT_LT(f->lossyScale().x, 0);
  }
}

TEST_F(Shattering, WithoutASpriteTheObjectIsOnlyRemoved) {
  UnitBase* bare = MakeUnit("Bare", 5);
  auto* s = bare->object().AddComponent<SpriteShatterer>();
  s->explode();
  EXPECT_TRUE(s->lastFragments().empty());
  EXPECT_TRUE(bare->object().IsMarkedForDestroy());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no sprite to break"));
}

}  // namespace
}  // namespace tc::test
