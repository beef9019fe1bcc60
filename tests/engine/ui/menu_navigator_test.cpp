// Menu focus by keys: moving between the buttons a press could reach, pressing with Enter, going
// back with Escape, the navigator opened last taking the keys, and the keys of the opening frame.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/menu_navigator.h"
#include "ui_test_support.h"

namespace tc {
namespace {

using test::CallRecorder;
using test::UiFixture;

// Opens a panel on Escape from its own Frame, as a pause key does; made before the navigators,
// so it runs first in the frame.
class Opener : public Component {
  TC_COMPONENT(Opener, Component)
  Ref<SceneObject> panel;
  template <class D>
  static void Describe(D& d) {
    (void)d;
  }
  void Frame() override {
    if (world().System<Input>().CommandPressed("back"))
      if (SceneObject* p = panel.Get()) p->SetActive(true);
  }
};
TC_REGISTER_COMPONENT(Opener);

class NavigatorTest : public ::testing::Test, public UiFixture {
 protected:
  void SetUp() override {
    Time::Reset();
    recorder = world.CreateObject("Target")->AddComponent<CallRecorder>();
    world.System<Input>().SetCommands(Input::DefaultCommands());
  }
  SceneObject* Panel(const char* name) {
    SceneObject* p = Widget(name, {0, 0}, {1280, 720});
    return p;
  }
  // A button that says its name to the recorder when clicked.
  Button* Add(SceneObject* panel, const std::string& name, Vec2 offset) {
    SceneObject* o = Widget(name, offset, {200, 60}, panel);
    o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    b->onClick.push_back({"/Target", "CallRecorder", "Say", BoundArg{Json(name)}});
    return b;
  }
  void Key(const char* key) {
    Input& input = world.System<Input>();
    input.PressKey(key);
    Frame();
    input.ReleaseKey(key);
    Frame();
  }
  void Frame() { world.RunFrame(Time::kHeadlessFrameTime); }

  CallRecorder* recorder = nullptr;
};

TEST_F(NavigatorTest, ArrowsMoveToTheNearestButtonThatWayAndEnterPressesIt) {
  world.BeginBatch();
  SceneObject* panel = Panel("Menu");
  Button* play = Add(panel, "Play", {0, 100});
  Button* shop = Add(panel, "Shop", {0, 0});
  Button* quit = Add(panel, "Quit", {0, -100});
  Button* side = Add(panel, "Side", {300, 10});
  auto* nav = panel->AddComponent<MenuNavigator>();
  nav->firstSelected = play;
  world.EndBatch();
  Frame();
  Frame();
  EXPECT_EQ(nav->focused.Get(), play);
  Key("Down");
  EXPECT_EQ(nav->focused.Get(), shop);
  Key("Down");
  EXPECT_EQ(nav->focused.Get(), quit);
  Key("Down");
  EXPECT_EQ(nav->focused.Get(), quit) << "nothing further down: the focus stays";
  Key("Up");
  Key("Right");
  EXPECT_EQ(nav->focused.Get(), side);
  Key("Return");
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Say(Side)"}));
}

TEST_F(NavigatorTest, TheFocusSkipsButtonsThatAreDisabledOrCovered) {
  world.BeginBatch();
  SceneObject* panel = Panel("Menu");
  Button* top = Add(panel, "Top", {0, 200});
  Button* locked = Add(panel, "Locked", {0, 100});
  Button* covered = Add(panel, "Covered", {0, 0});
  Button* bottom = Add(panel, "Bottom", {0, -100});
  // A lock drawn over the third button takes its presses.
  Widget("Lock", {0, 0}, {220, 80}, panel)->AddComponent<Image>();
  auto* nav = panel->AddComponent<MenuNavigator>();
  world.EndBatch();
  locked->SetInteractable(false);
  Frame();
  Frame();
  EXPECT_EQ(nav->focused.Get(), top) << "without a first choice: the first reachable button";
  EXPECT_EQ(nav->Reachable(), (std::vector<Button*>{top, bottom}));
  Key("Down");
  EXPECT_EQ(nav->focused.Get(), bottom);
  (void)covered;
}

TEST_F(NavigatorTest, ThePanelOpenedLastTakesTheKeysButNotThoseOfItsOpeningFrame) {
  world.BeginBatch();
  auto* opener = world.CreateObject("Opener")->AddComponent<Opener>();
  SceneObject* pause = Panel("Pause");
  Button* resume = Add(pause, "Resume", {0, 100});
  auto* pauseNav = pause->AddComponent<MenuNavigator>();
  pauseNav->backCalls.push_back({"/Target", "CallRecorder", "Say", BoundArg{Json("pause back")}});
  SceneObject* settings = Panel("Settings");
  Add(settings, "Louder", {0, 100});
  auto* settingsNav = settings->AddComponent<MenuNavigator>();
  settingsNav->backCalls.push_back({"/Target", "CallRecorder", "Say", BoundArg{Json("settings back")}});
  world.EndBatch();
  settings->SetActive(false);
  Frame();
  EXPECT_EQ(MenuNavigator::Top(), pauseNav);

  // The Escape that opens the settings is not theirs, nor the pause panel's.
  opener->panel = settings;
  Key("Escape");
  opener->panel = nullptr;
  EXPECT_TRUE(settings->activeSelf());
  EXPECT_EQ(MenuNavigator::Top(), settingsNav);
  EXPECT_TRUE(recorder->calls.empty()) << "neither panel went back on the opening frame's key";

  Key("Escape");
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Say(settings back)"}));
  settings->SetActive(false);
  Frame();
  Key("Return");
  EXPECT_EQ(recorder->calls.back(), "Say(Resume)") << "closed, the settings hand the keys back";
  (void)resume;
}

}  // namespace
}  // namespace tc
