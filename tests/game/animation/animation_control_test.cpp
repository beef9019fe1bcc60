// Unit animation control: the parameters the feeders write from bodies, skills and events, skills
// released by their clips' events (and the failsafe when a clip never sends one), and the
// receivers of clip events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/summary.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "game/animation/anim_receivers.h"
#include "game/animation/animation_control_enemy.h"
#include "game/animation/animation_control_hero.h"
#include "game/animation/animation_control_player.h"
#include "game/arena/fighter_game_master.h"
#include "game/units/damage.h"

namespace tc {
namespace {

constexpr float kFrame = 1.0f / 60;

/// Counts its executions.
class CountingAction : public SkillAction {
  TC_COMPONENT(CountingAction, SkillAction)
  int executes = 0;
  template <class D>
  static void Describe(D& d) {
    SkillAction::Describe(d);
  }
  void Execute() override {
    ++executes;
    Complete();
  }
  void Complete() override { OnComplete.Raise(); }
};
TC_REGISTER_COMPONENT(CountingAction);

/// A controller with every parameter the feeders write, an idle state and a punch state whose
/// clip sends `punchEvents` (times) to "AnimationNextAbility" with "Punch".
struct TestController {
  AnimationClip idle, punch;
  AnimatorController controller;

  explicit TestController(std::vector<float> punchEvents) {
    idle.assetName = "idle";
    idle.length = 1;
    punch.assetName = "punch";
    punch.length = 0.5f;
    punch.loop = false;
    for (float t : punchEvents) {
      AnimationEvent e;
      e.time = t;
      e.function = "AnimationNextAbility";
      e.stringParameter = "Punch";
      punch.events.push_back(e);
    }
    LoadContext ctx("test");
    idle.Prepare(ctx);
    punch.Prepare(ctx);
    const std::pair<const char*, AnimParamType> params[] = {
        {"isMoving", AnimParamType::Bool},        {"xSpeed", AnimParamType::Float},
        {"ySpeed", AnimParamType::Float},         {"onGround", AnimParamType::Bool},
        {"isStunned", AnimParamType::Bool},       {"grabbedObject", AnimParamType::Bool},
        {"grabbedWeapon", AnimParamType::Bool},   {"isDead", AnimParamType::Bool},
        {"staggerValue", AnimParamType::Float},   {"jump", AnimParamType::Trigger},
        {"isWin", AnimParamType::Bool},
        {"takeDamage", AnimParamType::Trigger},   {"isRaging", AnimParamType::Bool}};
    for (auto [name, type] : params) controller.parameters.push_back({name, type});
    for (int i = 1; i <= 7; ++i) controller.parameters.push_back({"attack" + std::to_string(i), AnimParamType::Trigger});
    AnimatorState a;
    a.name = "Idle";
    a.clip = AssetRef<AnimationClip>(&idle);
    AnimatorState b;
    b.name = "Punch";
    b.clip = AssetRef<AnimationClip>(&punch);
    controller.states = {a, b};
    AnimatorTransition in;
    in.from = "Any";
    in.to = "Punch";
    in.duration = 0.05f;
    in.conditions.push_back({"attack1", ConditionMode::If});
    AnimatorTransition out;
    out.from = "Punch";
    out.to = "Idle";
    out.hasExitTime = true;
    out.duration = 0.1f;
    controller.transitions = {in, out};
    controller.Prepare(ctx);
    EXPECT_TRUE(ctx.errors().empty());
  }
};

/// The runner hero: a unit with a body, feet, movement, status list, a grab and seven skill
/// slots, its Art child with the Animator and the clip receivers, and the feeder on the root.
class AnimationControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    world.BeginBatch();
    hero = world.CreateObject("Hero");
    unit = hero->AddComponent<UnitBase>();
    unit->hp = unit->maxHp = 100;
    unit->isFacingRight = true;
    body = hero->AddComponent<Rigidbody2D>();
    body->gravityScale = 0;
    status = hero->AddComponent<StatusEffectControl>();
    move = hero->AddComponent<Movement>();
    ground = world.CreateObject("Feet", hero)->AddComponent<GroundChecker>();
    ground->SetEnabled(false);  // the test says where the feet are
    grab = world.CreateObject("Hand", hero)->AddComponent<ActionGrabThrow>();
    for (int i = 0; i < 7; ++i) {
      SceneObject* o = world.CreateObject("Skill" + std::to_string(i + 1), hero);
      skills[i] = o->AddComponent<Skill>();
    }
    punchAction = world.CreateObject("Jab", &skills[0]->object())->AddComponent<CountingAction>();
    hookAction = world.CreateObject("Hook", &skills[0]->object())->AddComponent<CountingAction>();
    skills[0]->actions = {Ref<SkillAction>(punchAction), Ref<SkillAction>(hookAction)};
    skills[0]->actionExecution = ActionExecution::Animation;
    skills[0]->failsafeStopTime = 1;
    art = world.CreateObject("Art", hero);
    animator = art->AddComponent<Animator>();
    animator->controller = AssetRef<AnimatorController>(&machine.controller);
    trigger = art->AddComponent<AnimTriggerAbility>();
    trigger->abilities.push_back({"Punch", Ref<Skill>(skills[0])});
    feeder = hero->AddComponent<AnimationControlPlayer>();
    feeder->anim = animator;
    feeder->lcm = move;
    feeder->onGroundChk = ground;
    feeder->grabObject = grab;
    feeder->hurtAnimThreshold = 50;
    feeder->jumpAnim = true;
    feeder->maxXDelta = 2;
    feeder->minXDelta = 0.1f;
    world.EndBatch();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.RunFrame(kFrame);
  }
  /// Runs frames until the feeders' Frame has run with the body at `v` (it is held there).
  void RunAt(Vec2 v, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      body->SetVelocity(v);
      Run(1);
    }
  }

  TestController machine{{0.0f, 0.2f}};
  World world;
  SceneObject *hero = nullptr, *art = nullptr;
  UnitBase* unit = nullptr;
  Rigidbody2D* body = nullptr;
  StatusEffectControl* status = nullptr;
  Movement* move = nullptr;
  GroundChecker* ground = nullptr;
  ActionGrabThrow* grab = nullptr;
  Skill* skills[7] = {};
  CountingAction *punchAction = nullptr, *hookAction = nullptr;
  Animator* animator = nullptr;
  AnimTriggerAbility* trigger = nullptr;
  AnimationControlPlayer* feeder = nullptr;
};

TEST_F(AnimationControlTest, SpeedRampsByAStepPerFrameAndIgnoresJitter) {
  Run(1);
  // From 0 to 10 with steps of 2: a ramp over five frames, not a jump.
  std::vector<float> seen;
  for (int i = 0; i < 6; ++i) {
    RunAt({10, 0});
    seen.push_back(animator->GetFloat("xSpeed"));
  }
  EXPECT_EQ(seen, (std::vector<float>{2, 4, 6, 8, 10, 10}));
  // Within the dead band nothing reaches the clips; past it, a small change is taken whole.
  RunAt({10.05f, 0});
  EXPECT_FLOAT_EQ(animator->GetFloat("xSpeed"), 10);
  RunAt({9, 0});
  EXPECT_FLOAT_EQ(animator->GetFloat("xSpeed"), 9);
  // Facing left, the speed is written mirrored: running away forward is a positive speed.
  unit->isFacingRight = false;
  RunAt({-9, 0}, 12);
  EXPECT_FLOAT_EQ(animator->GetFloat("xSpeed"), 9);
}

TEST_F(AnimationControlTest, EveryFrameParametersFollowTheBodyFeetStatusAndGrab) {
  struct Case {
    const char* what;
    Vec2 velocity;
    bool onGround, stunned, holding, weapon;
    bool isMoving;
  };
  const Case cases[] = {
      {"standing", {0, 0}, true, false, false, false, false},
      {"creeping below the threshold", {0.08f, 0}, true, false, false, false, false},
      {"running, holding a club", {6, 0}, true, false, true, true, true},
      {"rising in the air", {0, 12}, false, false, false, false, false},
      {"stunned", {0, 0}, true, true, false, false, false},
      {"backing off, carrying", {-3, -1}, false, false, true, false, true},
  };
  Run(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ground->onGround = c.onGround;
    grab->grabbedObjectCount = c.holding ? 1 : 0;
    grab->isWeaponized = c.weapon;
    if (c.stunned && !status->HasStatus(StatusType::Stun)) {
      Damage hit;
      auto stun = std::make_shared<StatusEffect>();
      stun->duration = 10;
      hit.effects.push_back(stun);
      status->AddStatus(hit);
    }
    RunAt(c.velocity);
    EXPECT_EQ(animator->GetBool("isMoving"), c.isMoving);
    EXPECT_FLOAT_EQ(animator->GetFloat("ySpeed"), body->velocity().y);
    EXPECT_EQ(animator->GetBool("onGround"), c.onGround);
    EXPECT_EQ(animator->GetBool("isStunned"), status->HasStatus(StatusType::Stun));
    EXPECT_EQ(animator->GetBool("grabbedObject"), c.holding);
    EXPECT_EQ(animator->GetBool("grabbedWeapon"), c.weapon);
  }
}

TEST_F(AnimationControlTest, SkillUseFiresItsSlotsTriggerAndAnEmptySlotNone) {
  feeder->attack5 = skills[4];
  feeder->attack7 = skills[6];
  Run(1);
  // Triggers stay set until a transition takes them; these two lead nowhere, so they show.
  skills[4]->Use();
  skills[5]->Use();
  skills[6]->Use();
  EXPECT_TRUE(animator->GetBool("attack5"));
  EXPECT_FALSE(animator->GetBool("attack6"));
  EXPECT_TRUE(animator->GetBool("attack7"));
}

TEST_F(AnimationControlTest, StaggerSetsItsValueAlwaysAndHurtsOnlyFromTheThreshold) {
  Run(1);
  unit->OnStaggerValue.Raise(30);
  EXPECT_FLOAT_EQ(animator->GetFloat("staggerValue"), 30);
  EXPECT_FALSE(animator->GetBool("takeDamage"));
  unit->OnStaggerValue.Raise(50);
  EXPECT_FLOAT_EQ(animator->GetFloat("staggerValue"), 50);
  EXPECT_TRUE(animator->GetBool("takeDamage"));
}

TEST_F(AnimationControlTest, JumpAndDeathReachTheAnimator) {
  Run(1);
  move->OnJump.Raise();
  EXPECT_TRUE(animator->GetBool("jump"));
  EXPECT_FALSE(animator->GetBool("isDead"));
  unit->Die();
  EXPECT_TRUE(animator->GetBool("isDead"));
}

TEST_F(AnimationControlTest, AnAnimationSkillRunsEachActionOnItsClipsEvent) {
  feeder->attack1 = skills[0];
  Run(1);
  ASSERT_TRUE(skills[0]->Use());
  // The trigger starts the punch clip; nothing runs before its first event.
  EXPECT_EQ(punchAction->executes, 0);
  Run(3);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");  // still fading in: the old state is named
  EXPECT_EQ(punchAction->executes, 1);
  EXPECT_EQ(hookAction->executes, 0);
  Run(12);  // the second event is 0.2 s into the clip
  EXPECT_EQ(hookAction->executes, 1);
  Run(2);
  EXPECT_FALSE(skills[0]->inUse);
  EXPECT_EQ(animator->CurrentStateName(), "Punch");
}

TEST_F(AnimationControlTest, AnAnimationSkillWhoseClipNeverSignalsIsStoppedByTheFailsafe) {
  // The punch clip sends one event for two actions: the hook waits for a signal that never comes.
  machine.punch.events.resize(1);
  feeder->attack1 = skills[0];
  int completions = 0;
  skills[0]->OnComplete.Add([&] { ++completions; });
  Run(1);
  ASSERT_TRUE(skills[0]->Use());
  Run(50);
  EXPECT_EQ(punchAction->executes, 1);
  EXPECT_TRUE(skills[0]->inUse);
  Run(15);  // one second after the use
  EXPECT_FALSE(skills[0]->inUse);
  EXPECT_EQ(hookAction->executes, 0);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(skills[0]->Use());  // and it can be used again
}

TEST_F(AnimationControlTest, AMissingAbilityNameDoesNothingAndIsLoggedOnce) {
  LogCapture log;
  Run(1);
  trigger->UseAbility("Kick");
  trigger->AnimationNextAbility("Kick");
  trigger->UseAbility("punch");  // names match exactly, case included
  auto count = [&](const std::string& text) {
    int n = 0;
    for (const LogLine& l : log.lines()) n += l.level == LogLevel::Error && l.text == text;
    return n;
  };
  EXPECT_EQ(count("Ability Kick not found on Art"), 1);
  EXPECT_EQ(count("Ability punch not found on Art"), 1);
  EXPECT_FALSE(skills[0]->inUse);
  // The named one is found.
  trigger->UseAbility("Punch");
  EXPECT_TRUE(skills[0]->inUse);
}

TEST_F(AnimationControlTest, TheSummaryNamesTheStateOfTheUnitsArt) {
  feeder->attack1 = skills[0];
  Run(1);
  skills[0]->Use();
  Run(10);
  Json summary;
  RunSummary::Collect(world, summary);
  ASSERT_TRUE(summary.contains("units"));
  EXPECT_EQ(summary["units"][0]["animState"], "Punch");
}

// ---- arena fighters ------------------------------------------------------------------

class FighterAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    world.BeginBatch();
    master = world.CreateObject("Arena")->AddComponent<FighterGameMaster>();
    master->gameOverDelay = 100;  // the result screen is not part of this
    SceneObject* o = world.CreateObject("Raptor");
    unit = o->AddComponent<UnitBase>();
    unit->hp = unit->maxHp = 100;
    unit->isFacingRight = true;
    body = o->AddComponent<Rigidbody2D>();
    body->gravityScale = 0;
    for (int i = 0; i < 7; ++i) skills[i] = world.CreateObject("Skill" + std::to_string(i + 1), o)->AddComponent<Skill>();
    animator = world.CreateObject("Art", o)->AddComponent<Animator>();
    animator->controller = AssetRef<AnimatorController>(&machine.controller);
    feeder = o->AddComponent<AnimationControlHero>();
    feeder->anim = animator;
    feeder->attack5 = skills[4];
    feeder->attack7 = skills[6];
    feeder->maxXDelta = 60;
    feeder->minXDelta = 0.1f;
    world.EndBatch();
    world.RunFrame(kFrame);
  }

  TestController machine{{}};
  World world;
  FighterGameMaster* master = nullptr;
  UnitBase* unit = nullptr;
  Rigidbody2D* body = nullptr;
  Skill* skills[7] = {};
  Animator* animator = nullptr;
  AnimationControlHero* feeder = nullptr;
};

TEST_F(FighterAnimationTest, ALargeSpeedChangeRampsAtARatePerSecondThenSnaps) {
  // maxXDelta 6: while 10 is more than 6 away the speed climbs 6 a second (0.1 a frame), then
  // takes the body's speed whole.
  feeder->maxXDelta = 6;
  auto frame = [&] {
    body->SetVelocity({10, 0});
    world.RunFrame(kFrame);
    return animator->GetFloat("xSpeed");
  };
  float s = 0;
  for (int i = 0; i < 30; ++i) s = frame();
  EXPECT_NEAR(s, 3.0f, 1e-3f);
  for (int i = 0; i < 8; ++i) s = frame();
  EXPECT_NEAR(s, 3.8f, 1e-3f);
  // About four: within 6 of the body, so the next frame or the one after takes it whole.
  for (int i = 0; i < 4; ++i) s = frame();
  EXPECT_FLOAT_EQ(s, 10);
}

TEST_F(FighterAnimationTest, SlotsFireTheirOwnTriggersOnlyAndTheDuelsEndIsAWin) {
  skills[4]->Use();
  skills[5]->Use();
  skills[6]->Use();
  EXPECT_TRUE(animator->GetBool("attack5"));
  EXPECT_FALSE(animator->GetBool("attack6"));
  EXPECT_TRUE(animator->GetBool("attack7"));
  EXPECT_FALSE(animator->GetBool("isWin"));
  master->GameOver(true);
  EXPECT_TRUE(animator->GetBool("isWin"));
}

// ---- enemies -------------------------------------------------------------------------

class EnemyAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    world.BeginBatch();
    SceneObject* o = world.CreateObject("Soldier");
    unit = o->AddComponent<UnitBase>();
    unit->hp = unit->maxHp = 100;
    unit->affinity = Affinity::Enemy;
    body = o->AddComponent<Rigidbody2D>();
    body->gravityScale = 0;
    animator = o->AddComponent<Animator>();
    animator->controller = AssetRef<AnimatorController>(&machine.controller);
    fire = world.CreateObject("Launcher", o)->AddComponent<Skill>();
    feeder = o->AddComponent<AnimationControlEnemy>();
    feeder->anim = animator;
    feeder->attack2 = fire;
    feeder->hurtAnimThreshold = 10;
    world.EndBatch();
    world.RunFrame(kFrame);
  }

  TestController machine{{}};
  World world;
  UnitBase* unit = nullptr;
  Rigidbody2D* body = nullptr;
  Animator* animator = nullptr;
  Skill* fire = nullptr;
  AnimationControlEnemy* feeder = nullptr;
};

TEST_F(EnemyAnimationTest, SpeedIsTheVelocityNegatedAndMovingStartsAboveAHundredth) {
  struct Case {
    float vx;
    bool moving;
  };
  for (Case c : {Case{0.005f, false}, Case{0.02f, true}, Case{-2, true}}) {
    SCOPED_TRACE(c.vx);
    body->SetVelocity({c.vx, 0});
    world.RunFrame(kFrame);
    EXPECT_EQ(animator->GetBool("isMoving"), c.moving);
    EXPECT_FLOAT_EQ(animator->GetFloat("xSpeed"), -c.vx);
  }
}

TEST_F(EnemyAnimationTest, HitsFromTheThresholdHurtAndDeathIsKept) {
  fire->Use();
  EXPECT_TRUE(animator->GetBool("attack2"));
  Damage weak;
  weak.damage = 5;
  unit->TakeDamage(weak);
  EXPECT_FALSE(animator->GetBool("takeDamage"));
  Damage hard;
  hard.damage = 10;
  unit->TakeDamage(hard);
  EXPECT_TRUE(animator->GetBool("takeDamage"));
  unit->Die();
  EXPECT_TRUE(animator->GetBool("isDead"));
}

// ---- sounds --------------------------------------------------------------------------

class SoundOnSkillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    world.BeginBatch();
    SceneObject* o = world.CreateObject("Hero");
    skill = o->AddComponent<Skill>();
    source = o->AddComponent<AudioSource>();
    sounds = o->AddComponent<PlayRandomSoundOnSkill>();
    sounds->targetSkills = {Ref<Skill>(skill)};
    sounds->soundPlayer = source;
    sounds->cooldown = 0.5f;
    world.EndBatch();
  }
  /// Uses the skill `uses` times, 0.1 s apart from 0.1 s on, and gives the numbers of the uses
  /// that played (a play restarts the cooldown).
  std::vector<int> PlaysOver(int uses) {
    std::vector<int> plays;
    for (int i = 1; i <= uses; ++i) {
      for (int f = 0; f < 6; ++f) world.RunFrame(kFrame);
      const float before = sounds->cooldownNow();
      skill->Stop();
      skill->Use();
      if (sounds->cooldownNow() > before) plays.push_back(i);
    }
    return plays;
  }

  World world;
  Skill* skill = nullptr;
  AudioSource* source = nullptr;
  PlayRandomSoundOnSkill* sounds = nullptr;
};

TEST_F(SoundOnSkillTest, ACertainChancePlaysOncePerCooldownAndNoneDuringTheFirst) {
  sounds->playSoundChance = 1;
  // Uses at 0.1 ... 3.0 s: none in the first 0.5 s, then one each time the cooldown has run out.
  const std::vector<int> plays = PlaysOver(30);
  ASSERT_GE(plays.size(), 5u);
  EXPECT_GE(plays[0], 5);
  for (size_t i = 1; i < plays.size(); ++i) {
    EXPECT_GE(plays[i] - plays[i - 1], 5) << "a play within the cooldown";
    EXPECT_LE(plays[i] - plays[i - 1], 6) << "a use outside the cooldown that did not play";
  }
}

TEST_F(SoundOnSkillTest, ANoughtChanceNeverPlays) {
  sounds->playSoundChance = 0;
  EXPECT_TRUE(PlaysOver(30).empty());
}

TEST(PitchRandomizerTest, PitchLandsWithinTheRange) {
  Time::Reset();
  World world;
  std::vector<AudioSource*> sources;
  world.BeginBatch();
  for (int i = 0; i < 20; ++i) {
    SceneObject* o = world.CreateObject("Voice" + std::to_string(i));
    o->SetPosition({static_cast<float>(i), 0, 0});
    sources.push_back(o->AddComponent<AudioSource>());
    auto* p = o->AddComponent<PitchRandomizer>();
    p->randomRangeLow = 0.9f;
    p->randomRangeHigh = 1.1f;
  }
  world.EndBatch();
  world.RunFrame(kFrame);
  float lo = 2, hi = 0;
  for (AudioSource* s : sources) {
    lo = std::min(lo, s->pitch);
    hi = std::max(hi, s->pitch);
  }
  EXPECT_GE(lo, 0.9f);
  EXPECT_LE(hi, 1.1f);
  EXPECT_LT(lo, hi);  // voices differ
}

}  // namespace
}  // namespace tc
