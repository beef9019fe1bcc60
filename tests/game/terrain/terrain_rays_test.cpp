// Rays and circle queries at the shipped terrain pieces (with their coins, crates and decor):
// answered from the static fixtures' columns they give bit for bit what the walk of the fixtures'
// tree gives, as pieces are laid, taken away, moved and switched off and crates tumble on the
// platform layer.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_assets.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_world2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/render_assets.h"
#include "game/units/ground_probe.h"

namespace tc::test {
namespace {

class TerrainRaysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Random::Seed(9);
    Content::SetRoot(TC_CONTENT_DIR);
    Content::LoadProjectSettings();
    RegisterRenderAssets(TC_CONTENT_DIR);
    RegisterAudioAssets(TC_CONTENT_DIR);
    for (const char* dir : {"city", "swamp", "mountain"})
      for (const std::string& name : Content::ListJson(std::string("templates/terrain/") + dir))
        pieces.push_back(std::string("terrain/") + dir + "/" + name);
    for (const char* name : {"terrain/ramp_up", "terrain/ramp_down", "terrain/start_ground", "terrain/background"})
      pieces.push_back(name);
    ASSERT_GT(pieces.size(), 20u);
    physics = &world.System<PhysicsWorld2D>();
  }

  SceneObject* Lay(const std::string& name, Vec2 at) {
    const ObjectTemplate* t = Assets::Find<ObjectTemplate>(name);
    EXPECT_NE(t, nullptr) << name;
    if (!t) return nullptr;
    SceneObject* o = Instantiate(*t, {at.x, at.y, 0});
    laid.push_back(o);
    return o;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(Time::kHeadlessFrameTime);
  }

  /// Every vertex of the static polygons and the centres of the static circles: the places
  /// where hits tie (seams, junctions between pieces) and rays graze corners.
  std::vector<Vec2> StaticCorners() {
    std::vector<Vec2> out;
    for (b2Body* b = physics->box2d().GetBodyList(); b; b = b->GetNext()) {
      if (b->GetType() != b2_staticBody || !b->IsEnabled()) continue;
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetShape()->GetType() == b2Shape::e_polygon) {
          const auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
          for (int i = 0; i < poly->m_count; ++i) {
            const b2Vec2 v = b2Mul(b->GetTransform(), poly->m_vertices[i]);
            out.push_back({v.x, v.y});
          }
        } else if (f->GetShape()->GetType() == b2Shape::e_circle) {
          const b2Vec2 c = b2Mul(b->GetTransform(), static_cast<const b2CircleShape*>(f->GetShape())->m_p);
          out.push_back({c.x, c.y});
        }
      }
    }
    return out;
  }

  /// Fires the ray both ways and says where they part.
  void Compare(Vec2 from, Vec2 dir, float length, uint32_t mask, const char* kind) {
    physics->SetStaticColumns(true);
    const RaycastHit2D fast = physics->Raycast(from, dir, length, mask);
    physics->SetStaticColumns(false);
    const RaycastHit2D plain = physics->Raycast(from, dir, length, mask);
    physics->SetStaticColumns(true);
    const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    const bool same = fast.collider == plain.collider && bits(fast.fraction) == bits(plain.fraction) &&
                      bits(fast.distance) == bits(plain.distance) && bits(fast.point.x) == bits(plain.point.x) &&
                      bits(fast.point.y) == bits(plain.point.y) && bits(fast.normal.x) == bits(plain.normal.x) &&
                      bits(fast.normal.y) == bits(plain.normal.y);
    ++fired;
    hits += plain ? 1 : 0;
    EXPECT_TRUE(same) << kind << " ray from " << from.x << "," << from.y << " along " << dir.x << "," << dir.y
                      << " for " << length << " on mask " << mask << ": columns hit "
                      << (fast ? fast.collider->object().Path() : "nothing") << " at " << fast.fraction << ", tree "
                      << (plain ? plain.collider->object().Path() : "nothing") << " at " << plain.fraction;
  }

  /// The circle query both ways: the same colliders, in the same order.
  void CompareCircle(Vec2 centre, float radius, uint32_t mask, const char* kind) {
    physics->SetStaticColumns(true);
    physics->OverlapCircle(centre, radius, mask, fastFound);
    physics->SetStaticColumns(false);
    physics->OverlapCircle(centre, radius, mask, plainFound);
    physics->SetStaticColumns(true);
    ++circles;
    circleHits += plainFound.empty() ? 0 : 1;
    EXPECT_EQ(fastFound, plainFound) << kind << " circle at " << centre.x << "," << centre.y << " radius " << radius
                                     << " on mask " << mask;
  }

  World world;
  LogCapture log;
  PhysicsWorld2D* physics = nullptr;
  std::vector<std::string> pieces;
  std::vector<SceneObject*> laid;
  int fired = 0, hits = 0;
  int circles = 0, circleHits = 0;
  std::vector<Collider2D*> fastFound, plainFound;
};

TEST_F(TerrainRaysTest, RaysAndCirclesFromTheColumnsGiveWhatTheTreeWalkGives) {
  const ProjectSettings& settings = ProjectSettings::Current();
  const uint32_t ground = 1u << settings.LayerIndex("Ground");
  const uint32_t platform = 1u << settings.LayerIndex("Platform");
  const uint32_t masks[] = {GroundProbeMask(), ground, platform, 1u << settings.LayerIndex("Pickup"), Physics2D::kAllLayers};
  // A run of every piece, end to end with their tops at 0 (where two meet, hits tie), then more
  // on steps, over gaps and over each other.
  float x = 0;
  for (const std::string& name : pieces) {
    Lay(name, {x, 0});
    x += 10;
  }
  const float end = x;
  for (int i = 0; i < 20; ++i)
    Lay(pieces[static_cast<size_t>(Random::Range(0, static_cast<int>(pieces.size())))],
        {Random::Range(0.0f, end), Random::Range(-2.0f, 2.0f)});
  Frames(2);  // the blocks fill their spawn points

  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ProjectSettings::Current().queriesHitTriggers = round % 3 != 2;
    const std::vector<Vec2> corners = StaticCorners();
    ASSERT_FALSE(corners.empty());
    const auto corner = [&] { return corners[static_cast<size_t>(Random::Range(0, static_cast<int>(corners.size())))]; };
    for (int r = 0; r < 300; ++r) {
      const uint32_t mask = masks[static_cast<size_t>(r) % std::size(masks)];
      const Vec2 c = corner();
      const float next = std::nextafter(c.x, c.x + 1), before = std::nextafter(c.x, c.x - 1);
      const float along = Random::Range(0.0f, end);
      Compare({along, Random::Range(0.5f, 6.0f)}, {0, -1}, Random::Range(0.5f, 12.0f), mask, "down");
      Compare({c.x, c.y + Random::Range(0.1f, 4.0f)}, {0, -1}, Random::Range(0.5f, 8.0f), mask, "down onto a corner");
      Compare({next, c.y + 1}, {0, -1}, 3, mask, "down just right of a corner");
      Compare({before, c.y + 1}, {0, -1}, 3, mask, "down just left of a corner");
      Compare({c.x, c.y - 0.3f}, {0, -1}, 10, mask, "down from inside");
      Compare(c, {0, -1}, 2, mask, "down from a corner");
      Compare(c, {r % 2 ? 1.0f : -1.0f, 0}, Random::Range(0.2f, 3.0f), mask, "along a top");
      Compare({c.x, c.y - 2}, {0, 1}, 4, mask, "up from below");
      Compare({c.x - 1, c.y + Random::Range(-0.5f, 0.5f)}, {1, 0}, Random::Range(0.5f, 2.5f), mask, "ahead");
      Compare({along, Random::Range(-3.0f, 5.0f)}, Vec2{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)},
              Random::Range(0.2f, 3.0f), mask, "slanted");
      Compare({along, Random::Range(-3.0f, 5.0f)}, Vec2{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)},
              Random::Range(5.0f, 40.0f), mask, "long slanted");
      // A hair over tops at 0 over a long way down: the hit rounds to fraction 0, where the walk
      // stops at the first fixture it meets.
      Compare({c.x, 1e-44f}, {0, -1}, 100, mask, "from a hair over a top");
      Compare({std::round(along / 2) * 2, 1e-44f}, {0, -1}, 100, mask, "from a hair over a seam");
      // Feet on the ground (a small circle just into a top, on a corner, on a seam), and wider.
      CompareCircle({c.x + Random::Range(-0.3f, 0.3f), c.y + Random::Range(-0.12f, 0.08f)}, 0.1f, mask, "feet");
      CompareCircle({std::round(along / 2) * 2, Random::Range(-0.1f, 0.1f)}, 0.1f, mask, "feet on a seam");
      CompareCircle({along, Random::Range(-3.0f, 5.0f)}, Random::Range(0.05f, 6.0f), mask, "wide");
    }
    // The static ground changes: a piece goes, another is laid, one is moved, one is switched
    // off or on. Crates are kicked about.
    for (int i = 0; i < 3; ++i) {
      const auto at = static_cast<size_t>(Random::Range(0, static_cast<int>(laid.size())));
      SceneObject* o = laid[at];
      switch (Random::Range(0, 4)) {
        case 0:
          world.Destroy(o);
          laid.erase(laid.begin() + static_cast<std::ptrdiff_t>(at));
          break;
        case 1: o->SetPosition({Random::Range(0.0f, end), Random::Range(-2.0f, 2.0f), 0}); break;
        case 2: o->SetActive(!o->activeSelf()); break;
        default: Lay(pieces[static_cast<size_t>(Random::Range(0, static_cast<int>(pieces.size())))],
                     {Random::Range(0.0f, end), Random::Range(-2.0f, 2.0f)});
      }
    }
    for (Rigidbody2D* rb : world.FindAll<Rigidbody2D>())
      if (rb->bodyType == RigidbodyType2D::Dynamic && Random::Range(0, 3) == 0)
        rb->SetVelocity({Random::Range(-4.0f, 4.0f), Random::Range(0.0f, 6.0f)});
    Frames(3);
  }
  ProjectSettings::Current().queriesHitTriggers = true;
  EXPECT_GT(hits, fired / 4) << "most rays meet something";
  EXPECT_GT(circleHits, circles / 4) << "many circles meet something";
  EXPECT_GT(physics->ColumnRays(), static_cast<uint64_t>(fired / 2)) << "the columns answered most rays";
}

}  // namespace
}  // namespace tc::test
