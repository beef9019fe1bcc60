// The run's on-screen controls, where they are shown, leave the hero's way clear: no button or
// joystick covers the band from the hero's tail to the right edge of the screen, between its feet
// and the top of its head, where the ground ahead, enemies, coins and buildings come into view.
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
#include "game/battlehud/control_hints.h"
#include "game/units/ground_checker.h"

namespace {

struct Box {
  tc::Vec2 lo, hi;  // canvas pixels, y up
  bool Overlaps(const Box& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
};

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
        tc::Camera* camera = tc::Camera::Main(world);
        auto* hints = world.FindFirst<tc::ControlHints>();
        auto* feet = hero ? hero->GetComponentInChildren<tc::GroundChecker>() : nullptr;
        if (!hero || !camera || !hints || !feet || !feet->onGround) return;  // mid-air or gone: no look
        tc::UiSystem& ui = world.System<tc::UiSystem>();
        // The hero's bounds on the canvas.
        tc::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        std::vector<tc::Collider2D*> colliders;
        hero->GetComponentsInChildren<tc::Collider2D>(colliders);
        for (tc::Collider2D* c : colliders) {
          tc::Vec2 a, b;
          if (c->isTrigger || !c->WorldBounds(a, b)) continue;
          for (tc::Vec2 corner : {a, b}) {
            const tc::Vec2 p = ui.ScreenToCanvas(camera->WorldToScreen(corner, 1280, 720));
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
          }
        }
        if (lo.x > hi.x) return;
        const Box way{{lo.x, lo.y}, {1e9f, hi.y}};
        for (const auto& ref : hints->touchControls) {
          tc::SceneObject* control = ref.Get();
          tc::UiNode node;
          if (!control || !control->activeInHierarchy() || !ui.NodeOf(*control, node)) continue;
          const tc::Vec2 a = node.toCanvas.Apply(node.min), b = node.toCanvas.Apply(node.max);
          const Box box{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
          if (box.Overlaps(way)) covering.push_back(control->name);
        }
        sampled = true;
      })) << error;
      looked += sampled ? 1 : 0;
      EXPECT_TRUE(covering.empty()) << "covering the way ahead: " << ::testing::PrintToString(covering);
    }
  EXPECT_GE(looked, 5) << "the hero was seldom standing on the ground at the looks";
}

}  // namespace
