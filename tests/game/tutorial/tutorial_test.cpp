// The tutorial's zones and master: who may fire a zone and how often, the freeze and the continue,
// the controls a zone teaches, the chained zone's wait in game time, the end into a run a second
// of real time later, the save written once, and prompts that name the keys bound now.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/input.h"
#include "engine/platform/player_settings.h"
#include "engine/platform/services.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/modes/scene_change_sentinel.h"
#include "game/save/data_save_sentinel.h"
#include "game/tutorial/tutorial_master.h"
#include "game/tutorial/tutorial_trigger.h"

namespace tc::test {
namespace {

// Every test starts one frame into the scene, when the master has hidden the panel, disabled its
// buttons and saved the play. Tests then fire a zone by handing a collider to TriggerEnter or by
// calling Fire, so none of them waits for a physics contact.
class TutorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    // Time, the settings store and the player settings are shared by the whole process, so they
    // are put in a known state first. The store must be in place before the first frame, which
    // writes the tutorial flag to it.
    Services::SetSettings(&store);
    PlayerSettings::Current() = PlayerSettings{};
    // The loader reports success and loads nothing, so the test's objects outlive a scene change.
    world.SetSceneLoader([](World&, const std::string&) { return true; });
    world.BeginBatch();
    save = world.CreateObject("Save")->AddComponent<DataSaveSentinel>();
    master = world.CreateObject("Tutorial")->AddComponent<TutorialMaster>();
    master->tutorialText = world.CreateObject("Prompt")->AddComponent<Text>();
    panel = world.CreateObject("Panel");
    master->tutorialObjects.emplace_back(panel);
    punchButton = world.CreateObject("PunchButton")->AddComponent<Button>();
    jumpButton = world.CreateObject("JumpButton")->AddComponent<Button>();
    master->buttonControls = {punchButton, jumpButton};
    zone = world.CreateObject("Zone")->AddComponent<TutorialTrigger>();
    zone->displayText = "Press {punch} to punch";
    zone->shownObjects.emplace_back(panel);
    zone->enabledControls.emplace_back(punchButton);
    next = world.CreateObject("Next")->AddComponent<TutorialTrigger>();
    // Switched off so that its activation by the chain can be seen.
    next->object().SetActive(false);
    hero = Body("Hero", "Player");
    enemy = Body("Enemy", "Untagged");
    world.EndBatch();
    world.RunFrame(Time::kHeadlessFrameTime);
  }
  void TearDown() override {
    // A test may end with a prompt still up and time at 0, which would freeze the tests after it.
    Time::timeScale = 1;
    PlayerSettings::Current() = PlayerSettings{};
    // The store dies with the fixture, so the global pointer to it must be dropped here.
    Services::SetSettings(nullptr);
  }
  Collider2D* Body(const std::string& name, const std::string& tag) {
    SceneObject* o = world.CreateObject(name);
    o->tag = tag;
    // The tag and the body are on the parent, so a zone that read the tag of the collider's own
    // object would not find "Player" there.
    o->AddComponent<Rigidbody2D>();
    // The collider sits on a child, as the hero's feet and hitboxes do.
    SceneObject* part = world.CreateObject("Part", o);
    return part->AddComponent<BoxCollider2D>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(Time::kHeadlessFrameTime);
  }

  // Declared before the world so that it is destroyed after it.
  MemorySettingsStore store;
  World world;
  DataSaveSentinel* save = nullptr;
  TutorialMaster* master = nullptr;
  SceneObject* panel = nullptr;
  Button* punchButton = nullptr;
  Button* jumpButton = nullptr;
  TutorialTrigger* zone = nullptr;
  TutorialTrigger* next = nullptr;
  Collider2D* hero = nullptr;
  Collider2D* enemy = nullptr;
};

// The fixture's first frame has done all the work, so this test only reads the result.
TEST_F(TutorialTest, TheFirstFrameHidesThePanelsDisablesTheButtonsAndSavesThePlay) {
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(punchButton->IsInteractable());
  EXPECT_FALSE(jumpButton->IsInteractable());
  EXPECT_TRUE(save->tutorialPlayed);
  EXPECT_EQ(store.GetInt("tutorial", 0), 1);
}

TEST_F(TutorialTest, ASecondVisitDoesNotSaveAgain) {
  // A marker the store would lose if the second visit saved again.
  store.SetInt("tutorial", 7);
  // The object goes at the end of the frame. The instance must be empty before the next master is
  // made, or the newcomer would remove itself as a duplicate.
  world.Destroy(&master->object());
  Frames(1);
  ASSERT_FALSE(TutorialMaster::instance);
  world.CreateObject("Tutorial")->AddComponent<TutorialMaster>();
  Frames(1);
  ASSERT_TRUE(TutorialMaster::instance);
  EXPECT_EQ(store.GetInt("tutorial", 0), 7);
}

TEST_F(TutorialTest, ASecondMasterRemovesItself) {
  // No frame runs before the checks, so the second master has to give way as soon as it is added.
  TutorialMaster* second = world.CreateObject("Second")->AddComponent<TutorialMaster>();
  EXPECT_EQ(TutorialMaster::instance.Get(), master);
  EXPECT_TRUE(second->IsMarkedForDestroy());
}

TEST_F(TutorialTest, OnlyTheObjectTaggedPlayerFiresAZoneAndOnlyOnce) {
  // A refused visitor must not use the zone up, as the hero still has to be able to fire it below.
  zone->TriggerEnter(*enemy);
  EXPECT_FALSE(zone->isUsed());
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_EQ(master->tutorialText->text, "");

  zone->TriggerEnter(*hero);
  EXPECT_TRUE(zone->isUsed());
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(punchButton->IsInteractable());
  // Only the buttons in the zone's own list are switched on, and this zone lists just the punch
  // button.
  EXPECT_FALSE(jumpButton->IsInteractable());
  EXPECT_EQ(master->tutorialText->text, "Press P to punch");

  master->ContinueTutorial();
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(master->tutorialText->text, "");
  // A second entry must neither freeze time nor show the panel again, and the count of prompts
  // shown stays at 1.
  zone->TriggerEnter(*hero);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(master->shown(), 1);
}

// The first case leaves the punch button on, so the second also proves that a continue takes away
// a control taught by an earlier zone. The jump button is never taught and stays off in both.
TEST_F(TutorialTest, ContinueKeepsTaughtButtonsOrTakesAllAwayWhenConfiguredTo) {
  struct Case {
    bool keep;
    bool punchAfter;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.keep);
    master->keepTaughtControls = c.keep;
    // A fresh zone for each case, as a zone that has been used may not fire again.
    TutorialTrigger* z = world.CreateObject("Z")->AddComponent<TutorialTrigger>();
    z->enabledControls.emplace_back(punchButton);
    z->Fire();
    master->ContinueTutorial();
    EXPECT_EQ(punchButton->IsInteractable(), c.punchAfter);
    EXPECT_FALSE(jumpButton->IsInteractable());
  }
}

TEST_F(TutorialTest, AResumeFromThePausePanelLeavesAPromptFrozen) {
  zone->Fire();
  Time::timeScale = 1;  // what the pause panel's RESUME does
  // One frame is enough for the open prompt to set time back to 0. After the continue another
  // frame runs, to show that the hold on time ended with the prompt.
  Frames(1);
  EXPECT_EQ(Time::timeScale, 0);
  master->ContinueTutorial();
  Frames(1);
  EXPECT_EQ(Time::timeScale, 1);
}

// At 60 frames a second the wait of 2 lasts 120 frames. The 300 frozen frames count for nothing,
// 110 frames after the continue (about 1.83 s) are too few, and 125 (about 2.08 s) are enough.
TEST_F(TutorialTest, TheChainedZoneWaitsInGameTimeFromTheContinue) {
  zone->chainedTrigger = next;
  zone->chainCd = 2;
  zone->Fire();
  Frames(5 * 60);  // five real seconds frozen at the prompt
  EXPECT_FALSE(next->object().activeSelf());
  master->ContinueTutorial();
  Frames(110);
  EXPECT_FALSE(next->object().activeSelf());
  Frames(15);
  EXPECT_TRUE(next->object().activeSelf());
}

// The wait must run on real time, since game time stands at 0 and a scaled timer would never come
// due. 55 frames are about 0.92 s and 65 about 1.08 s, on either side of the one second.
TEST_F(TutorialTest, TheLastZoneEndsIntoARunOneRealSecondLaterWhileFrozen) {
  zone->finishTutorial = true;
  zone->Fire();
  EXPECT_EQ(Time::timeScale, 0);
  std::string loaded;
  world.SetSceneLoader([&](World&, const std::string& name) {
    loaded = name;
    return true;
  });
  Frames(55);
  EXPECT_EQ(loaded, "");
  Frames(10);
  EXPECT_EQ(loaded, "Endless");
  // The run must not inherit the frozen time.
  EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(TutorialTest, PlayNowBeforeTheEndsOwnWaitLoadsTheRunOnce) {
  int loads = 0;
  world.SetSceneLoader([&](World&, const std::string&) {
    ++loads;
    return true;
  });
  // The fade takes a while: the end's own wait comes due while it covers the screen.
  auto savedExists = SceneChangeSentinel::SceneExists();
  // The scene check is a global hook, replaced so that any name counts as present and put back
  // before the test ends.
  SceneChangeSentinel::SceneExists() = [](std::string_view) { return true; };
  auto* sentinel = world.CreateObject("Fade")->AddComponent<SceneChangeSentinel>();
  sentinel->shiftTime = 1;
  Frames(1);
  zone->finishTutorial = true;
  zone->Fire();
  // PLAY NOW comes about 0.67 s into the end's one second wait. That wait then runs out some 20
  // frames into the fade, and the 400 frames after it leave room for a wrong second load to show.
  Frames(40);
  master->EndTutorial();  // PLAY NOW on the closing card
  Frames(400);
  SceneChangeSentinel::SceneExists() = savedExists;
  EXPECT_EQ(loads, 1);
}

// Each known name in braces is replaced wherever it occurs, with + and - picking the direction of
// an axis. An unknown name or an unclosed brace stays as written.
TEST_F(TutorialTest, PromptsNameTheKeysBoundNow) {
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case defaults[] = {
      {"Press {jump} to jump", "Press W to jump"},
      {"Hold {moveX+} to walk, {moveX-} to go back", "Hold D to walk, A to go back"},
      {"{grab} grabs, {grab} again throws", "O grabs, O again throws"},
      {"Unknown {fly} and {broken", "Unknown {fly} and {broken"},
  };
  for (const Case& c : defaults) EXPECT_EQ(TutorialMaster::WithKeyNames(c.text), c.shown) << c.text;
  // The second argument asks for pad names in place of the keys.
  EXPECT_EQ(TutorialMaster::WithKeyNames("Press {jump}, hold {moveX-}", InputSource::PadButton),
            "Press A, hold DPadLeft");

  // A key rebound in the settings shows in the next prompt.
  std::string refusal;
  // The index depends on the order of the action table. The assert below stops the test if that
  // order changes, before a different action is rebound.
  const RebindableAction& punch = PlayerSettings::Actions()[4];
  ASSERT_EQ(punch.command, "punch");
  ASSERT_TRUE(PlayerSettings::Current().Rebind(punch, InputSource::Key, "U", refusal)) << refusal;
  zone->Fire();
  EXPECT_EQ(master->tutorialText->text, "Press U to punch");
}

TEST_F(TutorialTest, APromptNamesPadButtonsWhileAPadIsInUse) {
  Input& input = world.System<Input>();
  zone->displayText = "Press {jump} to jump";
  input.SetPadButton(0, "A", true);
  // The pad press has to pass through a frame before the zone fires, so that the prompt is worded
  // for the pad.
  Frames(1);
  zone->Fire();
  EXPECT_EQ(master->tutorialText->text, "Press A to jump");
  // Back to the keyboard at the prompt: the text follows.
  input.PressKey("Space");
  // Time is frozen at the prompt, so the text has to be refreshed by work that still runs at time
  // scale 0.
  Frames(2);
  EXPECT_EQ(master->tutorialText->text, "Press W to jump");
}

}  // namespace
}  // namespace tc::test
