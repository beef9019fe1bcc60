// The motion and utility actions: boost, stop, pause, chaining, priming, cooldown changes,
// stagger resistance and sprite swaps, each alone and under a skill's Stop.
#include "engine/core/project_settings.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/skills/action_add_stagger_def.h"
#include "game/skills/action_modify_cd.h"
#include "game/skills/action_nothing.h"
#include "game/skills/action_rocket_boost.h"
#include "game/skills/action_stop.h"
#include "game/skills/action_swap_sprites.h"
#include "game/skills/action_use_skill.h"
#include "game/skills/condition_cooldown.h"
#include "skill_fixture.h"

namespace tc::test {
namespace {

// Exercises single actions, either by calling Execute on them directly or by running them through
// the fixture's skill with Use. The first way shows an action's own effect, the second how long it
// keeps the skill in use. Add puts an action on the skill's object and lists it in the skill;
// actions created on objects of their own, such as Haste and Calm, are outside that list and run
// only when called. Project settings are shared by the whole process, so the fixture copies them
// before a test and puts them back afterwards.
class ActionTest : public SkillTest {
 protected:
  void SetUp() override {
    SkillTest::SetUp();
    saved_ = ProjectSettings::Current();
  }
  void TearDown() override { ProjectSettings::Current() = saved_; }
  Rigidbody2D* AddBody() {
    auto* body = unit->object().AddComponent<Rigidbody2D>();
    body->freezeRotation = true;
    unit->object().AddComponent<BoxCollider2D>();
    return body;
  }
  template <class A>
  A* Add() {
    auto* a = skillObject->AddComponent<A>();
    // The list order is the running order, so the order of Add calls matters when one action
    // prepares the next.
    skill->actions.emplace_back(a);
    return a;
  }

 private:
  ProjectSettings saved_;
};

TEST_F(ActionTest, ARocketBoostFollowsTheUnitsFacing) {
  Rigidbody2D* body = AddBody();
  body->gravityScale = 0;
  auto* boost = Add<ActionRocketBoost>();
  boost->boostForce = {8, 3};
  boost->zeroBeforeBoost = true;
  Frames(2);
  unit->Flip(false);
  // The boost must clear this velocity first. The force {8, 3} then gives -8 and 3 for a unit
  // turned round; added to {1, 1} it would give -7 and 4.
  body->SetVelocity({1, 1});
  int completes = 0;
  boost->OnComplete.Add([&] { ++completes; });
  boost->Execute();
  EXPECT_EQ(completes, 1);
  EXPECT_NEAR(body->velocity().x, -8, 1e-4f);
  EXPECT_NEAR(body->velocity().y, 3, 1e-4f);
}

TEST_F(ActionTest, AStopCompletesAtOnceAndKeepsBrakingForItsDuration) {
  ProjectSettings::Current().gravity = {10, -10};  // a sideways pull for the brake to hold back
  Rigidbody2D* body = AddBody();
  auto* stop = Add<ActionStop>();
  // Only the sideways motion is braked, so the fall checked further down shows that y is left
  // alone.
  stop->stopY = false;
  stop->stopDur = 0.5f;
  Frames(2);
  body->SetVelocity({6, 0});
  int completes = 0;
  stop->OnComplete.Add([&] { ++completes; });
  stop->Execute();
  EXPECT_EQ(completes, 1);
  EXPECT_FLOAT_EQ(body->velocity().x, 0);
  for (int i = 0; i < 28; ++i) {  // under 0.5 s: each step starts from 0 and gains one step's pull
    Frames(1);
    ASSERT_LE(body->velocity().x, 10 * 0.02f + 1e-4f) << "frame " << i;
  }
  EXPECT_LT(body->velocity().y, -1);  // falling all the while
  // At 60 frames a second this ends about 0.97 s after Execute. The brake lets go at 0.5 s, and
  // the pull of 10 then has over 0.4 s to bring x well past 2.
  Frames(30);
  EXPECT_GT(body->velocity().x, 2);
}

TEST_F(ActionTest, NothingWaitsItsTimeThenCompletes) {
  auto* wait = Add<ActionNothing>();
  wait->nothingTime = 0.4f;
  int executes = 0;
  wait->OnExecute.Add([&] { ++executes; });
  Frames(1);
  ASSERT_TRUE(skill->Use());
  EXPECT_EQ(executes, 1);
  const double took = SecondsUntil([&] { return !skill->inUse; });
  // Expected is about 0.417 s, with a tolerance of 0.025 s, or one and a half frames.
  EXPECT_NEAR(took, 0.4 + 1.0 / 60, 1.5 / 60);  // and the wind-down's frame
}

TEST_F(ActionTest, UseSkillAndPrimeSkillChainAnotherSkill) {
  SceneObject* slamObject = world.CreateObject("Slam", &unit->object());
  auto* slam = slamObject->AddComponent<Skill>();
  auto* primed = slamObject->AddComponent<ConditionPrimed>();
  slam->conditions.emplace_back(primed);
  // Added before the use action on purpose: the slam may run only while primed, so in the other
  // order the chained use would come too early.
  auto* prime = Add<ActionPrimeSkill>();
  prime->target = primed;
  auto* use = Add<ActionUseSkill>();
  use->skill = slam;
  Frames(1);
  int slamUses = 0;
  slam->OnUse.Add([&] { ++slamUses; });
  ASSERT_TRUE(skill->Use());
  // No frame has run since Use, so priming completes at once and the chain reaches the slam within
  // the same call.
  EXPECT_EQ(slamUses, 1);
  EXPECT_FALSE(primed->primed);  // spent by the chained use
}

TEST_F(ActionTest, AModifiedCooldownChangesOnlyFutureCooldownsUntilDeactivate) {
  auto* cd = AddCondition<ConditionCooldown>();
  cd->cooldown = 4;
  JournalAction* punch = AddAction("Punch");
  (void)punch;
  auto* haste = world.CreateObject("Haste")->AddComponent<ActionModifyCd>();
  haste->target = cd;
  haste->modifier = 0.5f;
  haste->duration = 6;
  SceneObject* glow = world.CreateObject("Glow");
  glow->SetActive(false);
  haste->modEffect = glow;
  Frames(1);
  // The skill is used before the change, so its cooldown starts from the full 4 s.
  ASSERT_TRUE(skill->Use());
  haste->Execute();
  EXPECT_TRUE(glow->activeSelf());
  EXPECT_FLOAT_EQ(cd->cooldown, 2);
  EXPECT_FLOAT_EQ(cd->currentCooldown, 4);  // the running cooldown keeps its start value
  haste->Complete();                        // a forced completion restores nothing
  EXPECT_FLOAT_EQ(cd->cooldown, 2);
  // 242 frames are just over 4 s, enough for the first cooldown to run out. The next use comes
  // while the change is still on and starts from 4 * 0.5 = 2.
  Frames(60 * 4 + 2);
  ASSERT_TRUE(skill->Use());
  EXPECT_FLOAT_EQ(cd->currentCooldown, 2);
  // Brings the total to 362 frames, just past the 6 s duration counted from Execute.
  Frames(60 * 2);
  EXPECT_FLOAT_EQ(cd->cooldown, 4);  // Deactivate came at 6 s
  EXPECT_FALSE(glow->activeSelf());
}

TEST_F(ActionTest, ARenewedCooldownChangeStillRestoresTheTrueCooldown) {
  auto* cd = AddCondition<ConditionCooldown>();
  cd->cooldown = 4;
  auto* haste = world.CreateObject("Haste")->AddComponent<ActionModifyCd>();
  haste->target = cd;
  haste->modifier = 0.5f;
  haste->duration = 1;
  Frames(1);
  haste->Execute();
  // Half of the 1 s duration. Renewing here moves the end from frame 60 to frame 90, so the check
  // at frame 70 still finds 2 and the one at frame 100 finds 4.
  Frames(30);
  // The cooldown already reads 2 at this point. Taking that as the value to restore would leave it
  // at 2 for good, and applying the modifier again would make it 1.
  haste->Execute();  // renewed half-way: no stacking, and the 4 s are not forgotten
  EXPECT_FLOAT_EQ(cd->cooldown, 2);
  Frames(40);  // past where the first change was due to end
  EXPECT_FLOAT_EQ(cd->cooldown, 2);
  Frames(30);
  EXPECT_FLOAT_EQ(cd->cooldown, 4);
}

TEST_F(ActionTest, StaggerResistanceRisesForItsDurationAndAForcedEndRemovesItOnce) {
  unit->staggerResist = 10;
  auto* brace = Add<ActionAddStaggerDef>();
  brace->staggerDefAdded = 50;
  brace->addDuration = 1;
  Frames(1);
  brace->Execute();
  EXPECT_FLOAT_EQ(unit->staggerResist, 60);
  // One frame more than the 1 s duration, so the bonus of 50 has just been taken off again.
  Frames(61);
  EXPECT_FLOAT_EQ(unit->staggerResist, 10);

  brace->Execute();
  brace->Complete();  // forced, as by a skill's Stop, while the bonus is on
  EXPECT_FLOAT_EQ(unit->staggerResist, 10);
  // Runs well past the 1 s duration. A completion still pending would take off the 50 a second
  // time and leave -40.
  Frames(90);  // the cancelled completion never comes
  EXPECT_FLOAT_EQ(unit->staggerResist, 10);
  brace->Complete();  // forced again with no bonus on: the unit keeps its own resistance
  EXPECT_FLOAT_EQ(unit->staggerResist, 10);
}

TEST_F(ActionTest, StoppingASkillBeforeItsBraceRanLeavesResistanceAlone) {
  unit->staggerResist = 10;
  // Listed ahead of the brace, so it is the action in progress when Stop comes. The brace has
  // added nothing yet, and removing its 50 anyway would leave -40.
  AddAction("WindUp", -1);
  auto* brace = Add<ActionAddStaggerDef>();
  brace->staggerDefAdded = 50;
  brace->addDuration = 1;
  Frames(1);
  ASSERT_TRUE(skill->Use());
  skill->Stop();
  EXPECT_FLOAT_EQ(unit->staggerResist, 10);
}

TEST_F(ActionTest, SpritesSwapAndRevertEvenAfterASecondSwap) {
  Sprite plain, fierce;
  plain.name = "plain";
  fierce.name = "fierce";
  auto* renderer = world.CreateObject("Head", &unit->object())->AddComponent<SpriteRenderer>();
  renderer->SetSprite(&plain);
  auto* swap = Add<ActionSwapSprites>();
  SpriteRendererSprite entry;
  entry.spTarget = renderer;
  entry.swapSprite = AssetRef<Sprite>(&fierce);
  swap->sprites.push_back(entry);
  auto* revert = world.CreateObject("Calm")->AddComponent<ActionRevertSprites>();
  revert->swapper = swap;
  swap->Execute();
  EXPECT_EQ(renderer->GetSprite(), &fierce);
  // The renderer already shows the fierce sprite here. Remembering that one as the original would
  // make the revert put fierce back instead of plain.
  swap->Execute();
  revert->Execute();
  EXPECT_EQ(renderer->GetSprite(), &plain);
}

TEST_F(ActionTest, ASwapWithAWaitCompletesLater) {
  auto* swap = Add<ActionSwapSprites>();
  // The sprite list stays empty, so the skill is held in use by the wait alone.
  swap->waitTime = 0.5f;
  Frames(1);
  ASSERT_TRUE(skill->Use());
  const double took = SecondsUntil([&] { return !skill->inUse; });
  EXPECT_NEAR(took, 0.5 + 1.0 / 60, 1.5 / 60);
}

}  // namespace
}  // namespace tc::test
