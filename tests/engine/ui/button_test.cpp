// Buttons: clicks by press and release, bound calls with every argument kind, and blocking.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/serialize.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_group.h"
#include "ui_test_support.h"

namespace tc {
namespace {

using test::CallRecorder;
using test::UiFixture;

// Presses, clicks and reconfigures buttons in a small world and checks which bound calls, tints
// and claimed presses come out. SetUp puts a call recorder at /Target, MakeButton loads a button's
// fields from JSON so that its calls can name that path, and the recorder's list then shows what
// ran and in which order. Some tests hand pointer events straight to the interface through Tap or
// HandlePointer, which needs no frame for a click; those that go through the Input service run a
// frame before looking at the result. Tints, too, are checked only after a frame.
class ButtonTest : public ::testing::Test, public UiFixture {
 protected:
  void SetUp() override { recorder = world.CreateObject("Target")->AddComponent<CallRecorder>(); }
  /// A 200 x 100 button at the canvas centre + offset, its fields loaded from JSON.
  Button* MakeButton(const char* json, Vec2 offset = {}) {
    // The object, its image, its button and the loaded fields all go in within one batch, so the
    // button is fully set up by the time the batch ends.
    world.BeginBatch();
    SceneObject* o = Widget("Button", offset, {200, 100});
    o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    LoadContext ctx("button.json");
    ctx.currentObject = o;
    LoadFields(Button::StaticType(), b, Json::parse(json), ctx);
    // Errors are read only after the fixups are resolved, so a reference that fails to resolve
    // fails the test as well.
    ctx.ResolveFixups();
    EXPECT_TRUE(ctx.ok()) << (ctx.errors().empty() ? "" : ctx.errors()[0]);
    world.EndBatch();
    return b;
  }
  // Both events carry pointer id 1, which makes them one gesture. Offsets are from the canvas
  // centre, so for a button made there anything within 100 across and 50 up or down is on it.
  void Tap(Vec2 offset, Vec2 releaseOffset) {
    ui().HandlePointer(1, PointerPhase::Down, Screen(offset));
    ui().HandlePointer(1, PointerPhase::Up, Screen(releaseOffset));
  }
  CallRecorder* recorder = nullptr;
};

TEST_F(ButtonTest, ClickMakesBoundCallsWithEachArgumentKind) {
  // The last entry names no component, so the method has to be found through the target object
  // alone.
  Button* b = MakeButton(R"({"onClick": [
      {"target": "/Target", "component": "CallRecorder", "method": "Poke"},
      {"target": "/Target", "component": "CallRecorder", "method": "Count", "arg": 3},
      {"target": "/Target", "component": "CallRecorder", "method": "Scale", "arg": 2.5},
      {"target": "/Target", "component": "CallRecorder", "method": "Say", "arg": "roar"},
      {"target": "/Target", "component": "CallRecorder", "method": "Toggle", "arg": true},
      {"target": "/Target", "method": "Scale", "arg": 4}
  ]})");
  int raised = 0;
  b->OnClick.Add([&] { ++raised; });
  // Press and release are at different points, but both lie on the 200 x 100 button, so this is
  // still one click.
  Tap({10, 5}, {-20, 10});
  const std::vector<std::string> want{"Poke()", "Count(3)", "Scale(2.500000)", "Say(roar)", "Toggle(true)",
                                      "Scale(4.000000)"};
  EXPECT_EQ(recorder->calls, want) << "in order; a whole number serves a float method";
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(b->clickCount, 1);
}

TEST_F(ButtonTest, BadCallsAreLoggedAndTheGoodOnesStillRun) {
  struct Case {
    const char* call;
    const char* why;
  } cases[] = {
      {R"({"target": "/Target", "method": "Count", "arg": 2.5})", "expected a whole-number argument"},
      {R"({"target": "/Target", "method": "Poke", "arg": 1})", "takes no argument"},
      {R"({"target": "/Target", "method": "Say"})", "needs string argument"},
      {R"({"target": "/Target", "method": "Nope"})", "has a method 'Nope'"},
      {R"({"target": "/Target", "component": "Button", "method": "Poke"})", "no Button component on /Target"},
      {R"({"target": "/Nowhere", "method": "Poke"})", "no target object '/Nowhere'"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    // Messages logged once per key would stay silent if an earlier case or test had already raised
    // them, and this capture would miss them.
    Log::ForgetOnceKeys();
    recorder->calls.clear();
    // The bad call goes first and a good one second: the error must name index 0, and "after" is
    // recorded only if the list goes on past the bad entry.
    std::string json = std::string(R"({"onClick": [)") + c.call +
                       R"(, {"target": "/Target", "method": "Say", "arg": "after"}]})";
    Button* b = MakeButton(json.c_str());
    // Checked before Click, so the errors have to come from setting the button up and not from the
    // first time a player presses it.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "onClick[0] cannot be made")) << c.call << "\n" << log.Text();
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.why)) << c.call << "\n" << log.Text();
    b->Click();
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"Say(after)"}) << c.call;
    // Each case builds its button in the same place; this one is removed at once so that they do
    // not pile up in the world.
    world.Destroy(&b->object());
    world.FlushDestroyed();
  }
}

TEST_F(ButtonTest, ATemplateCheckedAloneMayCallIntoItsFutureSceneButNotAMissingMethod) {
  // The content check builds each template in an empty world: calls into scene roots that are not
  // there cannot be judged, while a bad call on an object that is there still can.
  LoadContext::sceneRootsOptional = true;
  LogCapture log;
  Log::ForgetOnceKeys();
  // SetUp made /Target but nothing here makes /GameMaster, so only the second entry can be judged,
  // and its method does not exist.
  MakeButton(R"({"onClick": [{"target": "/GameMaster", "method": "Pause"},
                             {"target": "/Target", "method": "Nope"}]})");
  // The flag is static and outlives this test, so it is put back before the checks; left on, it
  // would hide missing targets from later tests.
  LoadContext::sceneRootsOptional = false;
  EXPECT_FALSE(log.Contains(LogLevel::Error, "onClick[0] cannot be made")) << log.Text();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "onClick[1] cannot be made")) << log.Text();
}

TEST_F(ButtonTest, TargetPathsAreRelativeToTheButton) {
  world.BeginBatch();
  SceneObject* panel = Widget("Panel", {}, {400, 400});
  auto* here = panel->AddComponent<CallRecorder>();
  world.EndBatch();
  world.BeginBatch();
  SceneObject* o = Widget("Button", {}, {200, 100}, panel);
  o->AddComponent<Image>();
  auto* self = o->AddComponent<CallRecorder>();
  auto* b = o->AddComponent<Button>();
  // ".." is the panel, while "." and an empty target both mean the button's own object. Each of
  // the two objects has its own recorder, so a call that went to the wrong one would show.
  b->onClick = {{"..", "", "Say", {Json("parent")}}, {".", "", "Say", {Json("self")}}, {"", "", "Poke", {}}};
  world.EndBatch();
  b->Click();
  EXPECT_EQ(here->calls, std::vector<std::string>{"Say(parent)"});
  EXPECT_EQ(self->calls, (std::vector<std::string>{"Say(self)", "Poke()"}));
}

TEST_F(ButtonTest, ReleaseAwayFromTheButtonDoesNotClick) {
  Button* b = MakeButton(R"({"onClick": [{"target": "/Target", "method": "Poke"}]})");
  // The button reaches 100 to either side of its centre, so a release at 300 is well off it.
  Tap({0, 0}, {300, 0});
  EXPECT_EQ(b->clickCount, 0);
  // A press that starts off the button and ends on it is no click either.
  EXPECT_FALSE(ui().HandlePointer(2, PointerPhase::Down, Screen({400, 0})));
  ui().HandlePointer(2, PointerPhase::Up, Screen({0, 0}));
  EXPECT_EQ(b->clickCount, 0);
  // An ordinary tap after the two failed gestures: the count goes from 0 to exactly 1, so neither
  // of them left a half-finished press behind.
  Tap({0, 0}, {0, 0});
  EXPECT_EQ(b->clickCount, 1);
}

TEST_F(ButtonTest, NonInteractableButtonsBlockButDoNotClick) {
  Button* b = MakeButton(R"({"interactable": false, "onClick": [{"target": "/Target", "method": "Poke"}]})");
  EXPECT_TRUE(ui().HandlePointer(1, PointerPhase::Down, Screen({})) ) << "the press still lands on the interface";
  ui().HandlePointer(1, PointerPhase::Up, Screen({}));
  // Click called directly is refused too, so the interactable flag guards calls from code as well
  // as pointer presses.
  b->Click();
  EXPECT_TRUE(recorder->calls.empty());

  b->interactable = true;
  auto* group = canvasObject->AddComponent<UIGroup>();
  group->interactable = false;
  Tap({}, {});
  EXPECT_TRUE(recorder->calls.empty()) << "a group above can switch interaction off";
  group->interactable = true;
  group->blocksRaycasts = false;
  EXPECT_FALSE(ui().HandlePointer(1, PointerPhase::Down, Screen({}))) << "and let presses through to the world";
  ui().HandlePointer(1, PointerPhase::Up, Screen({}));
  group->blocksRaycasts = true;
  // The recorder is not cleared anywhere in this test, so a single Poke also shows that the press
  // let through to the world made no call.
  Tap({}, {});
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"Poke()"});
}

// The groups above a button are looked up once and kept; every change that can alter them
// must show at the next question.
TEST_F(ButtonTest, InteractionFollowsGroupsAsTheyComeGoAndMove) {
  Button* b = MakeButton(R"({})");
  SceneObject* button = &b->object();
  SceneObject* parent = button->parent();
  ASSERT_TRUE(b->IsInteractable());
  auto* above = canvasObject->AddComponent<UIGroup>();
  above->interactable = false;
  EXPECT_FALSE(b->IsInteractable()) << "a group added above";
  above->SetEnabled(false);
  EXPECT_TRUE(b->IsInteractable()) << "a disabled group";
  above->SetEnabled(true);
  auto* own = button->AddComponent<UIGroup>();
  // The group on the canvas still has interactable off, so the button can only answer true by
  // stopping at its own group.
  own->ignoreParentGroups = true;
  EXPECT_TRUE(b->IsInteractable()) << "a group on the button that ignores those above";
  // Destroy only marks the group, and the object is still there until the frame below. With it out
  // of the count, the switched-off group on the canvas decides again.
  world.Destroy(own);
  EXPECT_FALSE(b->IsInteractable()) << "a group marked for destruction counts no more";
  world.RunFrame(1.0f / 60);
  EXPECT_FALSE(b->IsInteractable()) << "nor once it is freed";
  button->SetParent(nullptr);
  EXPECT_TRUE(b->IsInteractable()) << "moved out from under the group";
  button->SetParent(parent);
  EXPECT_FALSE(b->IsInteractable()) << "moved back under it";
}

TEST_F(ButtonTest, TheTintGoesToTheGraphicTheButtonHasNow) {
  Button* b = MakeButton(R"({"normalColor": [0, 1, 0, 1]})");
  SceneObject* o = &b->object();
  world.RunFrame(1.0f / 60);
  Image* first = o->GetComponent<Image>();
  EXPECT_EQ(first->tint, Color(0, 1, 0, 1));
  world.Destroy(first);
  // This frame runs with no image on the object, so the button has to cope with having no graphic
  // before the second one arrives.
  world.RunFrame(1.0f / 60);
  auto* second = o->AddComponent<Image>();
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(second->tint, Color(0, 1, 0, 1)) << "a graphic added after the first was freed";
}

TEST_F(ButtonTest, PressesOnWidgetsAreClaimedFromTheInputService) {
  Button* b = MakeButton(R"({"screenButton": "jump_button"})");
  Input& input = world.System<Input>();
  // The press goes to the Input service and not to the interface directly; the claim is there to
  // see once a frame has run.
  input.PointerDown(Input::kMousePointer, Screen({}));
  world.RunFrame(1.0f / 60);
  EXPECT_TRUE(input.IsPointerClaimed(Input::kMousePointer)) << "the world behind the button ignores this press";
  EXPECT_TRUE(input.ScreenButtonHeld("jump_button")) << "while pressed the button holds its on-screen control";
  EXPECT_TRUE(ui().PointerOverUi(Screen({})));
  input.PointerUp(Input::kMousePointer, Screen({}));
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(b->clickCount, 1);
  EXPECT_FALSE(input.ScreenButtonHeld("jump_button"));

  input.PointerDown(2, Screen({500, 300}));
  world.RunFrame(1.0f / 60);
  EXPECT_FALSE(input.IsPointerClaimed(2)) << "a press on empty screen goes to the world";
  EXPECT_FALSE(ui().PointerOverUi(Screen({500, 300})));
}

TEST(WidgetClaims, AWorldListenerOlderThanTheInterfaceHearsTheClaim) {
  // The world's listener subscribes before any canvas (and so the interface) exists.
  World world;
  Input& input = world.System<Input>();
  std::vector<PointerEvent> heard;
  input.OnPointer.Add([&](const PointerEvent& e) { heard.push_back(e); });
  // The settings are shared by the whole process. At 1280 x 720 the middle of the screen is (640,
  // 360), where the button sits; the old size is kept to be put back.
  auto& ps = ProjectSettings::Current();
  const int w = ps.logicalWidth, h = ps.logicalHeight;
  ps.logicalWidth = 1280;
  ps.logicalHeight = 720;
  SceneObject* hud = world.CreateObject("HUD");
  hud->AddComponent<Canvas>();
  SceneObject* o = world.CreateObject("Button", hud);
  o->AddComponent<RectTransform>()->sizeDelta = {200, 100};
  o->AddComponent<Image>();
  o->AddComponent<Button>();
  input.PointerDown(1, {640, 360});
  // Pointer 2 is pressed but not released, so the listener hears three events: both presses, then
  // the release of pointer 1.
  input.PointerDown(2, {40, 40});
  world.RunFrame(1.0f / 60);
  input.PointerUp(1, {640, 360});
  world.RunFrame(1.0f / 60);
  // Restored before the ASSERT below, which leaves the test at once on failure and would otherwise
  // pass the changed size on to later tests.
  ps.logicalWidth = w;
  ps.logicalHeight = h;
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_TRUE(heard[0].claimed) << "the press on the button";
  EXPECT_FALSE(heard[1].claimed) << "the press on empty screen";
  EXPECT_TRUE(heard[2].claimed) << "and the release of the claimed press";
}

TEST_F(ButtonTest, StateTintsTheTargetGraphic) {
  Button* b = MakeButton(R"({"pressedColor": [0.5, 0.5, 0.5, 1], "disabledColor": [1, 1, 1, 0.25]})");
  auto* img = b->object().GetComponent<Image>();
  ui().HandlePointer(1, PointerPhase::Down, Screen({}));
  // One frame brings the exact colour, so the tint is compared without any fade in between.
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(img->tint, (Color{0.5f, 0.5f, 0.5f, 1}));
  ui().HandlePointer(1, PointerPhase::Up, Screen({}));
  b->SetInteractable(false);
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(img->tint, (Color{1, 1, 1, 0.25f}));
}

}  // namespace
}  // namespace tc
