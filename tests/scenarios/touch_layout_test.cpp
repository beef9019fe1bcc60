// The on-screen controls, where they are shown, leave the play in view. In the run no button or
// joystick covers the band from the hero's tail to the right edge of the screen, between its feet
// and the top of its head, where the ground ahead, enemies, coins and buildings come into view. In
// an arena duel none covers the ring's floor band, wall to wall, where either fighter stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "game/arena/fighter_game_master.h"
#include "game/battlehud/control_hints.h"
#include "game/units/ground_checker.h"

namespace {

struct Box {
  tc::Vec2 lo, hi;  // canvas pixels, y up
  bool Overlaps(const Box& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
};

// The canvas bounds of an object's solid colliders; false when it has none.
bool CanvasBounds(tc::World& world, tc::SceneObject& object, Box& out) {
  tc::Camera* camera = tc::Camera::Main(world);
  if (!camera) return false;
  tc::UiSystem& ui = world.System<tc::UiSystem>();
  tc::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  std::vector<tc::Collider2D*> colliders;
  object.GetComponentsInChildren<tc::Collider2D>(colliders);
  for (tc::Collider2D* c : colliders) {
    tc::Vec2 a, b;
    if (c->isTrigger || !c->WorldBounds(a, b)) continue;
    for (tc::Vec2 corner : {a, b}) {
      const tc::Vec2 p = ui.ScreenToCanvas(camera->WorldToScreen(corner, 1280, 720));
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
  }
  if (lo.x > hi.x) return false;
  out = {lo, hi};
  return true;
}

// Names of the shown touch controls whose rectangles overlap the area.
void CollectCovering(tc::World& world, const Box& area, std::vector<std::string>& covering) {
  auto* hints = world.FindFirst<tc::ControlHints>();
  if (!hints) return;
  tc::UiSystem& ui = world.System<tc::UiSystem>();
  for (const auto& ref : hints->touchControls) {
    tc::SceneObject* control = ref.Get();
    tc::UiNode node;
    if (!control || !control->activeInHierarchy() || !ui.NodeOf(*control, node)) continue;
    const tc::Vec2 a = node.toCanvas.Apply(node.min), b = node.toCanvas.Apply(node.max);
    const Box box{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    if (box.Overlaps(area) && std::find(covering.begin(), covering.end(), control->name) == covering.end())
      covering.push_back(control->name);
  }
}

TEST(TouchLayoutTest, TheShownControlsLeaveTheHerosWayAheadClear) {
  tc::SetUpContent(TC_CONTENT_DIR);
  int looked = 0;
  for (int seed : {1, 2, 3})
    for (double seconds : {6.0, 25.0, 50.0, 70.0}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " at " + std::to_string(seconds) + " s");
      tc::Options o;
      o.headless = true;
      o.scene = "Endless";
      o.seed = seed;
      o.seconds = seconds;
      o.autopilot = true;
      tc::Json summary;
      std::string error;
      std::vector<std::string> covering;
      bool sampled = false;
      ASSERT_TRUE(tc::RunHeadless(o, summary, error, [&](tc::World& world) {
        tc::SceneObject* hero = world.FindPath("/Player");
        auto* feet = hero ? hero->GetComponentInChildren<tc::GroundChecker>() : nullptr;
        if (!hero || !feet || !feet->onGround) return;  // mid-air or gone: no look
        Box heroBox;
        if (!CanvasBounds(world, *hero, heroBox)) return;
        CollectCovering(world, {heroBox.lo, {1e9f, heroBox.hi.y}}, covering);
        sampled = true;
      })) << error;
      looked += sampled ? 1 : 0;
      EXPECT_TRUE(covering.empty()) << "covering the way ahead: " << ::testing::PrintToString(covering);
    }
  EXPECT_GE(looked, 5) << "the hero was seldom standing on the ground at the looks";
}

// Duels driven by both brains, looked at during the countdown and in the fight: the band from the
// floor to the taller fighter's head, across the whole screen (either fighter may stand anywhere on
// the floor, wall to wall), is under no control.
TEST(TouchLayoutTest, TheArenasShownControlsLeaveTheFloorBandClear) {
  tc::SetUpContent(TC_CONTENT_DIR);
  int looked = 0;
  for (int stage : {0, 6})
    for (double seconds : {2.0, 9.0, 16.0, 30.0}) {
      SCOPED_TRACE("stage " + std::to_string(stage) + " at " + std::to_string(seconds) + " s");
      tc::Options o;
      o.headless = true;
      o.scene = "Arena";
      o.stage = stage;
      o.stageGiven = true;
      o.arenaAi = true;
      o.seconds = seconds;
      tc::Json summary;
      std::string error;
      std::vector<std::string> covering;
      bool sampled = false;
      ASSERT_TRUE(tc::RunHeadless(o, summary, error, [&](tc::World& world) {
        auto* master = world.FindFirst<tc::FighterGameMaster>();
        if (!master) return;
        Box band{{-1e9f, 1e9f}, {1e9f, -1e9f}};
        int fighters = 0;
        for (tc::SceneObject* fighter : {master->playerFighter.Get(), master->enemyFighter.Get()}) {
          Box b;
          if (!fighter || !CanvasBounds(world, *fighter, b)) continue;
          band.lo.y = std::min(band.lo.y, b.lo.y);
          band.hi.y = std::max(band.hi.y, b.hi.y);
          ++fighters;
        }
        if (fighters < 2) return;  // the duel is over: no look
        CollectCovering(world, band, covering);
        sampled = true;
      })) << error;
      looked += sampled ? 1 : 0;
      EXPECT_TRUE(covering.empty()) << "covering the floor band: " << ::testing::PrintToString(covering);
    }
  EXPECT_GE(looked, 5) << "the duels were seldom under way at the looks";
}

}  // namespace
