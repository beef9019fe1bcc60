// Hero control: the skill lock and stagger durations, the joystick table, commands after
// death, the proxy's dive button and icons, and the keyboard and gamepad mapping.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/render/sprite_library.h"
#include "game/brains/hero_controller.h"
#include "game/brains/player_controller.h"
#include "game/brains/player_controller_proxy.h"

namespace tc::test {
namespace {

/// A hero without physics: unit, movement, a ground checker held on the ground by hand, and
/// three skills that each run for `skillSeconds`.
class HeroTest : public ::testing::Test {
 protected:
  // At the 60 frames a second that Seconds() counts with, a skill runs for 30 frames; the waits
  // below are measured against that.
  static constexpr float kSkillSeconds = 0.5f;

  void SetUp() override {
    Time::Reset();
    world.BeginBatch();
    SceneObject* o = world.CreateObject("Hero");
    unit = o->AddComponent<UnitBase>();
    unit->hp = unit->maxHp = 100;
    unit->isFacingRight = true;
    movement = o->AddComponent<Movement>();
    movement->user = unit;
    // With no cooldown and 1000 jumps to spend, a jump that does not happen can be put down to the
    // lock or a disabled brain.
    movement->jumpCd = 0;
    movement->jumpMaxCount = 1000;
    ground = world.CreateObject("Feet", o)->AddComponent<GroundChecker>();
    ground->SetEnabled(false);  // no physics here: the test says where the ground is
    ground->onGround = true;
    movement->grndChk = ground;
    hero = o->AddComponent<HeroController>();
    hero->user = unit;
    hero->movement = movement;
    for (int i = 0; i < 3; ++i) {
      auto* s = world.CreateObject("Skill" + std::to_string(i), o)->AddComponent<Skill>();
      s->skillWindDownTime = kSkillSeconds;
      hero->skills.push_back(s);
    }
    player = o->AddComponent<PlayerController>();
    player->user = unit;
    player->controller = hero;
    world.EndBatch();
    movement->OnJump.Add([this] { ++jumps; });
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(Time::kHeadlessFrameTime);
  }
  // Rounds to the nearest whole frame: 0.55 s gives 33 + 0.5, cut to 33 frames.
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  /// The walk command given this frame: 0 none, +1 forward, -1 reverse (read before the next frame).
  int Walk() const {
    // Both flags are read by field name through the type's reflection, so these strings must match
    // the names Movement registers. Forward is relative to the way the hero faces: walking right
    // gives +1 only while it faces right.
    const TypeInfo& t = movement->Type();
    if (!t.FindField("move")->save(movement).get<bool>()) return 0;
    return t.FindField("forward")->save(movement).get<bool>() ? 1 : -1;
  }
  Skill* SkillAt(int i) const { return hero->skills[static_cast<size_t>(i)].Get(); }

  World world;
  UnitBase* unit = nullptr;
  Movement* movement = nullptr;
  GroundChecker* ground = nullptr;
  HeroController* hero = nullptr;
  PlayerController* player = nullptr;
  // Runs on through a whole test without being reset, so later checks compare with the total so
  // far.
  int jumps = 0;
};

TEST_F(HeroTest, ARunningSkillLocksSkillsAndJumpsButNotWalking) {
  player->Attack1();
  EXPECT_TRUE(SkillAt(0)->inUse);
  EXPECT_TRUE(hero->isPerformingAction);
  player->Attack2();
  player->Attack7();
  player->Jump();
  EXPECT_FALSE(SkillAt(1)->inUse);
  EXPECT_EQ(jumps, 0);
  player->MoveRight();
  EXPECT_EQ(Walk(), 1);
  Frames(1);
  player->MoveLeft();
  EXPECT_EQ(Walk(), -1);
  Seconds(kSkillSeconds + 0.05);
  EXPECT_FALSE(hero->isPerformingAction) << "the skill's completion frees the hero";
  player->Attack2();
  EXPECT_TRUE(SkillAt(1)->inUse);
}

TEST_F(HeroTest, ASkillThatRefusesToStartLeavesTheHeroFree) {
  player->Attack1();
  Seconds(0.1);
  // Lifting the lock by hand lets UseSkill get as far as the skill itself, which is only 6 frames
  // into its 30 and refuses. The lock must not be set for a refused start, since no new run would
  // follow to clear it.
  hero->isPerformingAction = false;  // as if completed elsewhere while the skill still runs
  hero->UseSkill(0);
  EXPECT_FALSE(hero->isPerformingAction) << "Use() answered false";
}

// Attack7 is slot 6 counted from zero, while the fixture fills 0 to 2. The lock has to stay off,
// because with no skill there is no completion to lift it.
TEST_F(HeroTest, AnEmptySlotIsReportedNotFollowed) {
  LogCapture log;
  player->Attack7();
  EXPECT_FALSE(hero->isPerformingAction);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no skill in slot 6"));
}

struct StaggerCase {
  const char* name;
  float value;
  float lockSeconds;  // 0: no stagger
};

class StaggerTest : public HeroTest, public ::testing::WithParamInterface<StaggerCase> {};

TEST_P(StaggerTest, LocksForAShareOfTheLongestLock) {
  const StaggerCase& c = GetParam();
  if (c.lockSeconds > 0) {
    EXPECT_FLOAT_EQ(hero->StaggerDuration(c.value), c.lockSeconds);
  }
  player->Attack1();
  unit->OnStaggerValue.Raise(c.value);
  if (c.lockSeconds == 0) {
    EXPECT_TRUE(SkillAt(0)->inUse) << "a small stagger does not stop the skill";
    return;
  }
  EXPECT_FALSE(SkillAt(0)->inUse) << "a stagger stops the running skill";
  EXPECT_TRUE(hero->isPerformingAction);
  // Stops two frames short of the end to see the lock still on, then goes three further to see it
  // gone. For 0.25 s, which is 15 frames, that is 13 and then 16.
  Seconds(c.lockSeconds - 2.0 / 60);
  EXPECT_TRUE(hero->isPerformingAction);
  player->Jump();
  EXPECT_EQ(jumps, 0);
  Frames(3);
  EXPECT_FALSE(hero->isPerformingAction);
}

// The last argument turns each row's name into the test's suffix, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StaggerTest,
                         ::testing::Values(StaggerCase{"JustBelow", 99.9f, 0}, StaggerCase{"Threshold", 100, 0.25f},
                                           StaggerCase{"Middle", 150, 0.375f}, StaggerCase{"AtMax", 300, 0.75f},
                                           StaggerCase{"FarAbove", 1000, 0.75f}),
                         [](const auto& p) { return std::string(p.param.name); });

// Completion normally clears the lock, so with its listeners still attached this test could not
// tell what CancelSkills does by itself. The separation matters to a stagger, which stops the
// skill and yet keeps the hero locked.
TEST_F(HeroTest, CancelSkillsStopsThemWithoutTouchingTheLock) {
  player->Attack1();
  hero->isPerformingAction = true;
  SkillAt(0)->OnComplete.Clear();  // only Stop's own effect is looked at here
  hero->CancelSkills();
  EXPECT_FALSE(SkillAt(0)->inUse);
  EXPECT_TRUE(hero->isPerformingAction);
}

struct StickCase {
  const char* name;
  // Degrees clockwise from straight up: 90 is right, 180 down, 270 left.
  float angle;
  bool facingRight;
  bool jumps;
  int walk;  // +1 forward, -1 reverse, 0 none
};

class JoystickTest : public HeroTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(JoystickTest, AngleDecidesJumpOrWalk) {
  const StickCase& c = GetParam();
  unit->isFacingRight = c.facingRight;
  Frames(1);  // refills jumps
  player->JoystickMove(c.angle);
  EXPECT_EQ(jumps, c.jumps ? 1 : 0);
  EXPECT_EQ(Walk(), c.walk);
}

// The rows jump at 0 and 45, walk right at 90 and 135, and walk left from 225 to 315. Straight
// down does nothing, and neither do 330 and 359.9: the jump range does not wrap round to the left
// of up, so a stick a hair left of it gives no command.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickTest,
    ::testing::Values(StickCase{"Up", 0, true, true, 0}, StickCase{"FortyFiveJumpsOnly", 45, true, true, 0},
                      StickCase{"RightFacingRight", 90, true, false, 1},
                      StickCase{"RightFacingLeft", 90, false, false, -1},
                      StickCase{"Right135", 135, true, false, 1}, StickCase{"Down", 180, true, false, 0},
                      StickCase{"Left225", 225, true, false, -1}, StickCase{"LeftFacingRight", 270, true, false, -1},
                      StickCase{"LeftFacingLeft", 270, false, false, 1}, StickCase{"Left315", 315, true, false, -1},
                      StickCase{"UpLeftNothing", 330, true, false, 0}, StickCase{"AlmostUpNothing", 359.9f, true, false, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(HeroTest, AJumpFromTheStickIsLockedByARunningSkill) {
  player->Attack1();
  player->JoystickMove(10);
  EXPECT_EQ(jumps, 0);
  player->JoystickMove(90);
  EXPECT_EQ(Walk(), 1);
}

// The commands are plain method calls, which a disabled component still receives, so the refusal
// must come from the code they reach. The angles 0 and 90 try both the jump and the walk of the
// stick.
TEST_F(HeroTest, ADeadHeroIgnoresEveryCommand) {
  unit->Die();
  EXPECT_FALSE(player->IsEnabled());
  EXPECT_FALSE(hero->IsEnabled());
  Frames(1);
  player->Attack1();
  player->Jump();
  player->MoveRight();
  player->JoystickMove(0);
  player->JoystickMove(90);
  EXPECT_FALSE(SkillAt(0)->inUse);
  EXPECT_EQ(jumps, 0);
  EXPECT_EQ(Walk(), 0);
}

TEST_F(HeroTest, ADisabledBrainIgnoresCommandsUntilEnabledAgain) {
  player->SetEnabled(false);  // a stun or the arena's countdown
  player->Attack1();
  EXPECT_FALSE(SkillAt(0)->inUse);
  player->SetEnabled(true);
  player->Attack1();
  EXPECT_TRUE(SkillAt(0)->inUse);
}

/// The hero with the battle interface's proxy in front of it.
class ProxyTest : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    world.BeginBatch();
    SceneObject* ui = world.CreateObject("HUD");
    proxy = ui->AddComponent<PlayerControllerProxy>();
    proxy->control = player;
    dive = world.CreateObject("Dive", ui)->AddComponent<Button>();
    proxy->diveButton = dive;
    grabImage = world.CreateObject("Grab", ui)->AddComponent<Image>();
    punchImage = world.CreateObject("Punch", ui)->AddComponent<Image>();
    proxy->grabThrowImage = grabImage;
    proxy->punchSwingImage = punchImage;
    grab = world.CreateObject("GrabAction", &SkillAt(1)->object())->AddComponent<ActionGrabThrow>();
    proxy->grabThrow = grab;
    proxy->punchSkill = SkillAt(0);
    world.EndBatch();
    // Empty art will do: the tests compare sprite addresses and look at no pixels.
    SpriteArt art;
    ArtAtlas atlas;
    grabSprite = SpriteLibrary::Add("hud_test", "grab", art, atlas);
    throwSprite = SpriteLibrary::Add("hud_test", "throw", art, atlas);
    swingSprite = SpriteLibrary::Add("hud_test", "swing", art, atlas);
    punchSprite = SpriteLibrary::Add("hud_test", "punch", art, atlas);
    proxy->grabIcon = AssetRef<Sprite>(grabSprite);
    proxy->throwIcon = AssetRef<Sprite>(throwSprite);
    proxy->swingIcon = AssetRef<Sprite>(swingSprite);
    // The icon is named as set/sprite, matching the punch sprite added above. The proxy is given
    // no icon of its own for it, unlike the other three.
    SkillAt(0)->abilityIcon = "hud_test/punch";
    input = &world.System<Input>();
    Frames(1);
  }
  PlayerControllerProxy* proxy = nullptr;
  Button* dive = nullptr;
  Image* grabImage = nullptr;
  Image* punchImage = nullptr;
  ActionGrabThrow* grab = nullptr;
  Sprite* grabSprite = nullptr;
  Sprite* throwSprite = nullptr;
  Sprite* swingSprite = nullptr;
  Sprite* punchSprite = nullptr;
  Input* input = nullptr;
};

TEST_F(ProxyTest, ButtonsForwardToTheControlledHero) {
  proxy->Attack1();
  EXPECT_TRUE(SkillAt(0)->inUse);
  proxy->MoveRight();
  EXPECT_EQ(Walk(), 1);
  proxy->JoystickMove(270);
  EXPECT_EQ(Walk(), -1);
}

TEST_F(ProxyTest, TheDiveButtonWorksOnlyInTheAir) {
  // Starting from false shows that the later true is the proxy's doing. The ground flag is turned
  // by hand, and the proxy sees each change in the next frame.
  dive->SetInteractable(false);
  Frames(2);
  EXPECT_FALSE(dive->interactable) << "left as the layout gives it while the hero stays on the ground";
  ground->onGround = false;
  Frames(1);
  EXPECT_TRUE(dive->interactable);
  ground->onGround = true;
  Frames(1);
  EXPECT_FALSE(dive->interactable);
}

TEST_F(ProxyTest, GrabbingAWeaponSwapsTheIconsAndThrowingRestoresThem) {
  grab->grabbedObjectCount = 1;
  grab->isWeaponized = true;
  Frames(1);
  EXPECT_EQ(grabImage->sprite.Get(), throwSprite);
  EXPECT_EQ(punchImage->sprite.Get(), swingSprite);
  // isWeaponized stays true here, so a count of zero is enough by itself to bring the icons back.
  grab->grabbedObjectCount = 0;
  Frames(1);
  EXPECT_EQ(grabImage->sprite.Get(), grabSprite);
  EXPECT_EQ(punchImage->sprite.Get(), punchSprite) << "the punch skill's own icon comes back";
}

TEST_F(ProxyTest, SetupShowsTheSkillsIcons) {
  proxy->Setup();
  EXPECT_EQ(punchImage->sprite.Get(), punchSprite);
}

TEST_F(ProxyTest, KeysFollowTheDesktopTable) {
  input->PressKey("W");
  Frames(1);
  EXPECT_EQ(jumps, 1);
  Frames(3);
  EXPECT_EQ(jumps, 1) << "W jumps when pressed, not while held";
  input->ReleaseKey("W");
  input->PressKey("D");
  Frames(1);
  EXPECT_EQ(Walk(), 1) << "the walk given during this frame is still pending";
  input->ReleaseKey("D");
  input->PressKey("A");
  // Two frames, so that the second has no fresh press in it and the walk must come from the key
  // being down.
  Frames(2);
  EXPECT_EQ(Walk(), -1) << "A walks while held";
  input->ReleaseKey("A");
  input->PressKey("P");
  Frames(1);
  EXPECT_TRUE(SkillAt(0)->inUse);
  input->ReleaseKey("P");
  Seconds(kSkillSeconds + 0.1);
  input->PressKey("L");
  Frames(1);
  EXPECT_TRUE(SkillAt(2)->inUse) << "L is the third slot";
}

TEST_F(ProxyTest, TheGamepadDrivesTheSameCommands) {
  input->SetPadButton(0, "A", true);
  Frames(1);
  EXPECT_EQ(jumps, 1);
  input->SetPadButton(0, "A", false);
  input->SetPadButton(0, "X", true);
  Frames(1);
  EXPECT_TRUE(SkillAt(0)->inUse) << "X punches";
  input->SetPadButton(0, "X", false);
  Seconds(kSkillSeconds + 0.1);
  // Negative Y is up, which makes angle 0 and so a jump. The wait before it lets the punch finish,
  // or the lock would refuse the jump.
  input->SetPadAxis(0, "LeftY", -1);  // stick up
  Frames(1);
  EXPECT_EQ(jumps, 2) << "the left stick is a joystick: up jumps";
  input->SetPadAxis(0, "LeftY", 0);
  input->SetPadAxis(0, "LeftX", -1);
  Frames(1);
  EXPECT_EQ(Walk(), -1);
}

TEST_F(ProxyTest, KeysDoNothingWhileTheGameIsPaused) {
  Time::timeScale = 0;
  input->PressKey("W");
  Frames(1);
  // The scale is static and shared by all tests in the process, so it is put back once the paused
  // frame has run.
  Time::timeScale = 1;
  EXPECT_EQ(jumps, 0);
}

TEST_F(ProxyTest, KeysChangeNothingAfterTheHerosDeath) {
  unit->Die();
  input->PressKey("P");
  input->PressKey("W");
  input->PressKey("D");
  Frames(1);
  EXPECT_FALSE(SkillAt(0)->inUse);
  EXPECT_EQ(jumps, 0);
  EXPECT_EQ(Walk(), 0);
}

TEST(ProxyWithoutControl, ReportsItsMissingControl) {
  World world;
  // Has to exist before the frame runs, or the message would be gone by the time it is looked for.
  LogCapture log;
  world.CreateObject("HUD")->AddComponent<PlayerControllerProxy>();
  world.RunFrame(Time::kHeadlessFrameTime);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Proxy does not have control!!"));
}

}  // namespace
}  // namespace tc::test
