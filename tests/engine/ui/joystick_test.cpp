// The on-screen joystick: angles clockwise from up, the dragged flag, and its calls.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/input.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "ui_test_support.h"

namespace tc {
namespace {

using test::CallRecorder;
using test::UiFixture;

// Checks the joystick from its angle arithmetic up to the calls and input axis it feeds. The angle
// table needs no world; the other tests build a stick with a knob and move pointer 3 over it with
// Drag. Pointer events update the angle, direction and knob at once, whereas the onMove calls and
// the input axis follow when a frame runs.
TEST(JoystickAngle, ClockwiseFromUpBelow360) {
  struct Case {
    Vec2 offset;
    float degrees;
  } cases[] = {
      {{0, 1}, 0},      {{1, 1}, 45},   {{1, 0}, 90},   {{1, -1}, 135}, {{0, -1}, 180},
      {{-1, -1}, 225},  {{-1, 0}, 270}, {{-1, 1}, 315}, {{0, 0}, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Joystick::AngleOf(c.offset), c.degrees, 1e-3f) << c.offset.x << "," << c.offset.y;
  // A drag a little left of straight up is just under a full turn, never 360.
  float nearlyUp = Joystick::AngleOf({-0.01f, 1});
  EXPECT_GT(nearlyUp, 359);
  EXPECT_LT(nearlyUp, 360);
  // About 0.00000006 degrees left of up: 360 minus that rounds to 360 in a float, whose steps
  // there are about 0.00003, so the wrap has to catch this case itself.
  EXPECT_LT(Joystick::AngleOf({-1e-9f, 1}), 360);
  EXPECT_GE(Joystick::AngleOf({-1e-9f, 1}), 0);
}

class JoystickTest : public ::testing::Test, public UiFixture {
 protected:
  void SetUp() override {
    recorder = world.CreateObject("Hero")->AddComponent<CallRecorder>();
    world.BeginBatch();
    // A 200 pixel joystick 400 pixels left of the canvas centre, with a knob.
    SceneObject* o = Widget("Stick", {-400, 0}, {200, 200});
    o->AddComponent<Image>();
    stick = o->AddComponent<Joystick>();
    SceneObject* knob = Widget("Knob", {0, 0}, {80, 80}, o);
    // The knob lies over the stick's middle; as a raycast target it could take the presses meant
    // for the stick.
    knob->AddComponent<Image>()->raycastTarget = false;
    stick->handle = knob->GetComponent<RectTransform>();
    // No argument is given here because the stick passes its angle; onRelease below brings its
    // own.
    stick->onMove = {{"/Hero", "", "Scale", {}}};
    stick->onRelease = {{"/Hero", "", "Say", {Json("stop")}}};
    stick->screenAxisX = "stickX";
    world.EndBatch();
  }
  // Phase 0 is down, 1 is move and 2 is up. An offset of {50, 0} lands at {-350, 0} from the
  // canvas centre.
  void Drag(int phaseIndex, Vec2 offsetFromStick) {
    const PointerPhase phases[] = {PointerPhase::Down, PointerPhase::Move, PointerPhase::Up};
    ui().HandlePointer(3, phases[phaseIndex], Screen(Vec2{-400, 0} + offsetFromStick));
  }
  CallRecorder* recorder = nullptr;
  Joystick* stick = nullptr;
};

TEST_F(JoystickTest, DragReportsTheAngleEveryFrame) {
  // In the last row atan(1/80) is about 0.72 degrees left of up, which gives 359.28.
  struct Case {
    Vec2 at;
    float degrees;
  } cases[] = {{{0, 60}, 0}, {{50, 50}, 45}, {{70, 0}, 90}, {{0, -70}, 180}, {{-70, 0}, 270}, {{-1, 80}, 359.28f}};
  Drag(0, {0, 60});
  EXPECT_TRUE(stick->dragged);
  for (const Case& c : cases) {
    Drag(1, c.at);
    EXPECT_NEAR(stick->angle, c.degrees, 0.01f) << c.at.x << "," << c.at.y;
    EXPECT_TRUE(stick->dragged);
  }
  recorder->calls.clear();
  float seen = -1;
  stick->OnMove.Add([&](float a) { seen = a; });
  // One move followed by two frames gives two calls, so a finger held still keeps reporting.
  Drag(1, {0, -90});
  world.RunFrame(1.0f / 60);
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(seen, 180);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Scale(180.000000)", "Scale(180.000000)"}))
      << "onMove gets the angle each frame while dragged";
  // 90 of the 100 pixel radius, downwards, is -0.9.
  EXPECT_NEAR(stick->direction.y, -0.9f, 1e-4f);

  Drag(2, {0, -90});
  EXPECT_FALSE(stick->dragged) << "release clears the flag";
  recorder->calls.clear();
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(recorder->calls, std::vector<std::string>{}) << "no move calls after release";
  // No frame runs between this press and its release, so "stop" is the only call, made by the
  // release itself.
  Drag(0, {20, 0});
  Drag(2, {20, 0});
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"Say(stop)"});
}

TEST_F(JoystickTest, KnobStaysWithinRangeAndDeadZoneIsQuiet) {
  auto* knob = stick->handle.Get();
  Drag(0, {50, 0});
  Drag(1, {300, 0});
  EXPECT_NEAR(knob->anchoredPosition.x, 100, 1e-3f) << "the knob stops at the rim";
  EXPECT_NEAR(stick->direction.x, 1, 1e-4f);
  // {5, 5} is about 7 pixels from the centre, 0.07 of the radius.
  Drag(1, {5, 5});
  EXPECT_TRUE(stick->dragged);
  EXPECT_EQ(stick->direction, (Vec2{})) << "inside the dead zone there is no direction";
  recorder->calls.clear();
  world.RunFrame(1.0f / 60);
  EXPECT_TRUE(recorder->calls.empty());
  Drag(2, {5, 5});
  EXPECT_EQ(knob->anchoredPosition, (Vec2{})) << "the knob goes home on release";
}

TEST_F(JoystickTest, DirectionFeedsTheInputScreenAxis) {
  Input& input = world.System<Input>();
  input.Bind("moveX", {InputSource::ScreenAxis, "stickX", 1});
  // The press alone, at the left rim, already gives the full -1; no move is needed.
  Drag(0, {-100, 0});
  world.RunFrame(1.0f / 60);
  EXPECT_NEAR(input.CommandAxis("moveX"), -1, 1e-4f);
  Drag(2, {-100, 0});
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(input.CommandAxis("moveX"), 0);
}

}  // namespace
}  // namespace tc
