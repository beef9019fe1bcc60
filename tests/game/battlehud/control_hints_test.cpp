// The run's controls as the player uses them: on-screen buttons while the screen is touched, the
// keys while a keyboard or a pad is in use, the setting that forces the buttons on or off, and the
// key texts taken from the player's binding table.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/platform/player_settings.h"
#include "engine/platform/services.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/text.h"
#include "game/battlehud/control_hints.h"

namespace tc::test {
namespace {

// Builds a small HUD by hand and drives its ControlHints through simulated keys and touches, then
// reads back which objects are active and what the texts say. Key() and Touch() feed the world's
// Input system, and the frames they run let the component react. PlayerSettings::Current() is
// shared by the whole process, so SetUp() swaps in defaults and TearDown() puts the earlier
// settings back. Tests that edit those settings directly call PlayerSettings::Changed() and run a
// frame before they look at the result.
class ControlHintsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Services::SetSettings(&store);
    savedSettings = PlayerSettings::Current();
    PlayerSettings::Current() = PlayerSettings();
    // The command table is handed over after the reset above, so this world's input works with the
    // default bindings and not with whatever the settings held before.
    world.System<Input>().SetCommands(PlayerSettings::Current().Commands());
    SceneObject* hud = world.CreateObject("HUD");
    joystick = world.CreateObject("Joystick", hud);
    punch = world.CreateObject("PunchButton", hud);
    caption = world.CreateObject("Key", punch)->AddComponent<Text>();
    strip = world.CreateObject("KeyStrip", hud);
    stripText = world.CreateObject("Text", strip)->AddComponent<Text>();
    legend = world.CreateObject("Legend", hud)->AddComponent<Text>();
    modeText = world.CreateObject("Mode", hud)->AddComponent<Text>();
    hints = hud->AddComponent<ControlHints>();
    hints->touchControls = {joystick, punch};
    hints->keyCaptions = {{caption, "punch"}};
    hints->keyStrip = strip;
    hints->keyStripText = stripText;
    hints->legend = legend;
    hints->modeText = modeText;
  }
  void TearDown() override {
    PlayerSettings::Current() = savedSettings;
    // The store is a member of this fixture, so the global pointer to it has to be cleared before
    // the fixture is destroyed.
    Services::SetSettings(nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(Time::kHeadlessFrameTime);
  }
  // Runs one frame with the key down and one after its release, so no key is still held when the
  // next step starts.
  void Key(const char* key) {
    world.System<Input>().PressKey(key);
    Frames(1);
    world.System<Input>().ReleaseKey(key);
    Frames(1);
  }
  void Touch() {
    world.System<Input>().PointerDown(1, {400, 300});
    Frames(1);
    world.System<Input>().PointerUp(1, {400, 300});
    Frames(1);
  }
  bool ButtonsShown() const { return joystick->activeSelf() && punch->activeSelf(); }
  // Not the negation of ButtonsShown(): with one control on and the other off both return false,
  // so a half-switched HUD fails either check.
  bool ButtonsHidden() const { return !joystick->activeSelf() && !punch->activeSelf(); }

  MemorySettingsStore store;
  PlayerSettings savedSettings;
  World world;
  SceneObject* joystick = nullptr;
  SceneObject* punch = nullptr;
  SceneObject* strip = nullptr;
  Text* caption = nullptr;
  Text* stripText = nullptr;
  Text* legend = nullptr;
  Text* modeText = nullptr;
  ControlHints* hints = nullptr;
};

TEST_F(ControlHintsTest, KeysHideTheButtonsAndShowTheKeysATouchBringsThemBack) {
  Frames(1);
  EXPECT_TRUE(ButtonsShown()) << "a touch screen's player sees them from the start";
  EXPECT_FALSE(strip->activeSelf());
  Key("D");
  EXPECT_TRUE(ButtonsHidden()) << "the first key hides them";
  EXPECT_TRUE(strip->activeSelf()) << "and the keys show instead";
  Touch();
  EXPECT_TRUE(ButtonsShown()) << "the first touch brings them back";
  EXPECT_FALSE(strip->activeSelf());
}

TEST_F(ControlHintsTest, ANewScenesButtonsKnowFromTheirFirstFrameWhichThePlayerCameOn) {
  // The next scene's HUD (a run restarted with Enter, a run started from the menu by keys).
  auto nextHud = [this] {
    // Each call adds another HUD to the same world, whose input system has already seen the key or
    // touch. The new component gets one frame and no input of its own, so its answer has to come
    // from what was used before it existed.
    SceneObject* hud = world.CreateObject("NextHUD");
    SceneObject* button = world.CreateObject("PunchButton", hud);
    hud->AddComponent<ControlHints>()->touchControls = {button};
    Frames(1);
    return button->activeSelf();
  };
  Frames(1);
  Key("Return");
  EXPECT_FALSE(nextHud()) << "still on the keyboard: no buttons over the new run";
  Touch();
  EXPECT_TRUE(nextHud()) << "back on the screen: the buttons are there at once";
}

TEST_F(ControlHintsTest, TheSettingForcesTheButtonsOnOrOffAndIsKept) {
  const struct {
    int mode;
    const char* label;
    bool shownWithKeys, shownWithTouch;
  } cases[] = {
      {1, "TOUCH BUTTONS: ON", true, true},
      {2, "TOUCH BUTTONS: OFF", false, false},
      {0, "TOUCH BUTTONS: AUTO", false, true},
  };
  Frames(1);
  for (const auto& c : cases) {
    // One call per row, so the rows must stay in cycling order: from the default 0 to 1, then 2,
    // then back to 0.
    hints->CycleTouchControls();
    SCOPED_TRACE(c.label);
    EXPECT_EQ(hints->mode, c.mode);
    EXPECT_EQ(modeText->text, c.label);
    // The fallback of -1 is no valid mode, so a value that was never written cannot pass for the 0
    // of the last row.
    EXPECT_EQ(store.GetInt("settings.touchControls", -1), c.mode) << "kept in the settings store";
    Key("D");
    EXPECT_EQ(punch->activeSelf(), c.shownWithKeys);
    EXPECT_EQ(caption->object().activeSelf(), c.shownWithKeys) << "a shown button names its key while keys are used";
    Touch();
    EXPECT_EQ(punch->activeSelf(), c.shownWithTouch);
    EXPECT_FALSE(caption->object().activeSelf());
  }
}

TEST_F(ControlHintsTest, TheKeyTextsComeFromTheBindingTableAndFollowARebinding) {
  store.SetInt("settings.touchControls", 1);
  PlayerSettings::Current().Load(store);
  Frames(1);
  EXPECT_EQ(hints->mode, 1) << "the stored setting is read";
  EXPECT_EQ(caption->text, "P");
  EXPECT_NE(legend->text.find("Punch: P / pad X"), std::string::npos) << legend->text;
  EXPECT_NE(legend->text.find("Move: A D"), std::string::npos) << legend->text;
  EXPECT_NE(stripText->text.find("P Punch"), std::string::npos) << stripText->text;
  std::string refusal;
  const RebindableAction* punchAction = nullptr;
  for (const RebindableAction& a : PlayerSettings::Actions())
    if (a.command == "punch") punchAction = &a;
  ASSERT_NE(punchAction, nullptr);
  // Only the key half of the binding is replaced, which is why the legend still names pad X
  // afterwards.
  ASSERT_TRUE(PlayerSettings::Current().Rebind(*punchAction, InputSource::Key, "J", refusal)) << refusal;
  PlayerSettings::Changed();
  Frames(1);
  EXPECT_EQ(caption->text, "J");
  EXPECT_NE(legend->text.find("Punch: J / pad X"), std::string::npos) << legend->text;
}

TEST_F(ControlHintsTest, AModeChangedInTheSettingsPanelReachesTheRunAtOnce) {
  Frames(1);
  ASSERT_TRUE(ButtonsShown());
  PlayerSettings::Current().touchControls = 2;  // what the settings panel's toggle does
  PlayerSettings::Changed();
  Frames(1);
  EXPECT_EQ(hints->mode, 2);
  EXPECT_TRUE(ButtonsHidden());
  EXPECT_EQ(modeText->text, "TOUCH BUTTONS: OFF") << "the pause panel's own toggle follows";
}

TEST(PlayerSettingsTouchControls, AStoredModeOutOfRangeFallsBackToAuto) {
  MemorySettingsStore store;
  for (int stored : {-1, 3, 99}) {
    store.SetInt("settings.touchControls", stored);
    PlayerSettings s;
    // Load() has to overwrite this 1. Starting from the default 0 would let a Load() that ignored
    // the bad value pass as well.
    s.touchControls = 1;
    s.Load(store);
    EXPECT_EQ(s.touchControls, 0) << stored;
  }
}

}  // namespace
}  // namespace tc::test
