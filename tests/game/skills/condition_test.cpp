// Conditions: cooldowns on use and on completion, energy, priming, grab state; continuous skills
// paying every physics step; the cooldown randomizer.
#include "engine/core/random.h"
#include "game/skills/condition_cooldown.h"
#include "game/skills/condition_energy.h"
#include "game/grab/condition_grabbed_object.h"
#include "game/skills/condition_on_ground.h"
#include "game/skills/condition_primed.h"
#include "game/skills/cooldown_randomizer.h"
#include "skill_fixture.h"

namespace tc::test {
namespace {

// Checks skill conditions both for the readiness they report and for what paying them costs. Parts
// are attached to the fixture's skill object, usually given a frame to start, and then driven
// through the skill's Use or called directly. A readiness of 1 means ready, and lower values tell
// how far along the condition is. Time only moves in whole frames, so measured durations carry a
// tolerance of a frame or so.
TEST_F(SkillTest, ACooldownStartedOnUseIsReadyAfterItsLength) {
  AddAction("A");
  auto* cd = AddCondition<ConditionCooldown>();
  cd->cooldown = 4;
  Frames(1);
  ASSERT_TRUE(skill->Use());
  EXPECT_FLOAT_EQ(cd->currentCooldown, 4);
  EXPECT_FLOAT_EQ(cd->CheckCondition(), 0);
  // Sixty frames are one second, a quarter of the 4 s cooldown. The wait measured below starts
  // from here, which is why that second is added back before comparing with 4.
  Frames(60);
  EXPECT_NEAR(cd->CheckCondition(), 0.25f, 1e-3f);  // the fraction reached, for displays
  const double took = SecondsUntil([&] { return skill->CanUse(); });
  EXPECT_NEAR(1 + took, 4, 1.5 / 60);
}

TEST_F(SkillTest, ACooldownOnCompleteStartsWhenTheUseEnds) {
  AddAction("A");
  // The cooldown can only begin once this wind-down is over, so the skill is ready again after 1.5
  // + 4 = 5.5 s. Two timers in a row each round to a frame, hence the wider tolerance.
  skill->skillWindDownTime = 1.5f;
  auto* cd = AddCondition<ConditionCooldown>();
  cd->cooldown = 4;
  cd->cooldownOnComplete = true;
  Frames(1);
  int cdUses = 0;
  cd->OnUse.Add([&] { ++cdUses; });
  ASSERT_TRUE(skill->Use());
  EXPECT_EQ(cdUses, 1);  // payment is still announced
  EXPECT_FLOAT_EQ(cd->currentCooldown, 0);
  const double took = SecondsUntil([&] { return !skill->inUse && skill->CanUse(); });
  EXPECT_NEAR(took, 5.5, 2.5 / 60);
}

TEST_F(SkillTest, ACooldownOnCompleteWithoutAnOwnerSaysSo) {
  auto* loose = world.CreateObject("Loose")->AddComponent<ConditionCooldown>();
  loose->cooldownOnComplete = true;
  LogCapture log;
  Frames(1);
  EXPECT_TRUE(log.Contains("Cooldown no owner"));
}

TEST_F(SkillTest, AZeroCooldownNeverBlocks) {
  AddAction("A");
  auto* cd = AddCondition<ConditionCooldown>();
  Frames(1);
  ASSERT_TRUE(skill->Use());
  Frames(2);
  EXPECT_TRUE(skill->CanUse());
  EXPECT_FLOAT_EQ(skill->CanUseState(), 1);
  EXPECT_FLOAT_EQ(cd->currentCooldown, 0);
}

TEST_F(SkillTest, AContinuousSkillStopsOnItsOwnCooldownAtTheNextPhysicsStep) {
  // A negative time means the action never finishes by itself, so the single completion counted at
  // the end has to come from the skill being stopped.
  JournalAction* hold = AddAction("Hold", -1);
  skill->continuous = true;
  auto* cd = AddCondition<ConditionCooldown>();
  cd->cooldown = 2;
  Frames(1);
  int* completions = CountCompletions();
  ASSERT_TRUE(skill->Use());
  Frames(2);  // at least one physics step
  EXPECT_FALSE(skill->inUse);
  EXPECT_EQ(*completions, 1);
  EXPECT_EQ(hold->completes, 1);
}

TEST_F(SkillTest, AContinuousSkillPaysEveryStepUntilThePoolRunsDry) {
  AddAction("Beam", -1);
  skill->continuous = true;
  // Far longer than this test holds the skill, so that only the draining pool can end the use.
  skill->failsafeStopTime = 100;
  auto* pool = unit->object().AddComponent<UnitEnergy>();
  pool->amount = pool->maxAmount = 10;
  auto* energy = AddCondition<ConditionEnergy>();
  energy->energyPool = pool;
  energy->requiredEnergy = 5;
  energy->deltaTimeScaled = true;  // 5 per second while held
  Frames(1);
  ASSERT_TRUE(skill->Use());
  EXPECT_NEAR(pool->amount, 10 - 5 * Time::kHeadlessFrameTime, 1e-4f);  // the use pays a frame's worth
  Frames(60);
  EXPECT_TRUE(skill->inUse);
  EXPECT_NEAR(pool->amount, 10 - 5 * Time::kHeadlessFrameTime - 5, 0.15f);  // about 50 steps of 0.02 s
  // The full 5 must be present: it stops once the pool falls below that.
  const double took = SecondsUntil([&] { return !skill->inUse; });
  EXPECT_GT(took, 0);
  EXPECT_LT(pool->amount, 5);
  // Each step pays 5 * 0.02 = 0.1. From about 9.92, the 49th step leaves 5.02, the 50th can still
  // pay and leaves 4.92, and the next one finds less than 5 and ends the use.
  EXPECT_GT(pool->amount, 4.8f);
}

TEST_F(SkillTest, EnergyReadinessIsTheFractionPresentAndPaymentNeedsItAll) {
  auto* pool = unit->object().AddComponent<UnitEnergy>();
  pool->amount = 15;
  pool->maxAmount = 100;
  auto* energy = AddCondition<ConditionEnergy>();
  energy->energyPool = pool;
  energy->requiredEnergy = 20;
  // The fraction is taken of the price, not of the pool's maximum: 15 / 20 = 0.75. Paying with
  // less than the price takes nothing, while 25 pays 20 and leaves 5.
  EXPECT_FLOAT_EQ(energy->CheckCondition(), 0.75f);
  energy->Use();
  EXPECT_FLOAT_EQ(pool->amount, 15);
  pool->amount = 25;
  energy->Use();
  EXPECT_FLOAT_EQ(pool->amount, 5);
  energy->energyPool.Reset();
  EXPECT_FLOAT_EQ(energy->CheckCondition(), 0);
}

TEST_F(SkillTest, APrimedSkillIsUsedOncePerPriming) {
  AddAction("Slam");
  auto* primed = AddCondition<ConditionPrimed>();
  Frames(1);
  EXPECT_FALSE(skill->Use());
  primed->primed = true;
  EXPECT_TRUE(skill->Use());
  EXPECT_FALSE(primed->primed);
  // Lets the first use end, so the refusal that follows comes from the spent priming and not from
  // a use still running.
  Frames(2);
  EXPECT_FALSE(skill->Use());
}

TEST_F(SkillTest, GrabConditionsReadTheGrabsState) {
  auto* grab = world.CreateObject("Grab")->AddComponent<ActionGrabThrow>();
  auto* holding = skillObject->AddComponent<ConditionGrabbedObject>();
  // isGrabbed keeps its default here, which makes this condition ask for empty hands.
  auto* empty = skillObject->AddComponent<ConditionGrabbedObject>();
  auto* armed = skillObject->AddComponent<ConditionWeaponized>();
  holding->isGrabbed = true;
  armed->isWeaponed = true;
  EXPECT_FLOAT_EQ(holding->CheckCondition(), 0);  // no grab to look at
  holding->grabThrow = empty->grabThrow = armed->grabThrow = grab;
  EXPECT_FLOAT_EQ(holding->CheckCondition(), 0);
  EXPECT_FLOAT_EQ(empty->CheckCondition(), 1);
  EXPECT_FLOAT_EQ(armed->CheckCondition(), 0);
  grab->grabbedObjectCount = 1;
  grab->isWeaponized = true;
  EXPECT_FLOAT_EQ(holding->CheckCondition(), 1);
  EXPECT_FLOAT_EQ(empty->CheckCondition(), 0);
  EXPECT_FLOAT_EQ(armed->CheckCondition(), 1);
}

TEST_F(SkillTest, AGroundConditionAsksForTheStateItNames) {
  auto* feet = world.CreateObject("Feet")->AddComponent<GroundChecker>();
  auto* grounded = AddCondition<ConditionOnGround>();
  grounded->onGround = true;
  EXPECT_FLOAT_EQ(grounded->CheckCondition(), 0);  // no checker to look at
  grounded->groundCheck = feet;
  // Left at the default onGround of false, so it is ready exactly when the checker reports no
  // ground.
  auto* airborne = AddCondition<ConditionOnGround>();
  airborne->groundCheck = feet;
  feet->onGround = true;
  EXPECT_FLOAT_EQ(grounded->CheckCondition(), 1);
  EXPECT_FLOAT_EQ(airborne->CheckCondition(), 0);
  feet->onGround = false;
  EXPECT_FLOAT_EQ(grounded->CheckCondition(), 0);
  EXPECT_FLOAT_EQ(airborne->CheckCondition(), 1);
}

TEST_F(SkillTest, TheRandomizerDrawsEachUsesFollowingCooldown) {
  // A fixed seed keeps the draws repeatable, so two equal draws cannot fail the comparison below
  // by chance.
  Random::Seed(7);
  AddAction("A");
  auto* cd = AddCondition<ConditionCooldown>();
  // Outside the range of 1 to 2, so a value within it after the first frame proves that a draw
  // took place.
  cd->cooldown = 100;
  auto* dice = skillObject->AddComponent<CooldownRandomizer>();
  dice->minCd = 1;
  dice->maxCd = 2;
  dice->target = cd;
  dice->reRandomizeOnUse = true;
  Frames(1);
  const float first = cd->cooldown;
  EXPECT_GE(first, 1);
  EXPECT_LE(first, 2);
  ASSERT_TRUE(skill->Use());
  // The cooldown that starts now was drawn before; the next one is drawn afresh.
  EXPECT_FLOAT_EQ(cd->currentCooldown, first);
  EXPECT_NE(cd->cooldown, first);
  EXPECT_GE(cd->cooldown, 1);
  EXPECT_LE(cd->cooldown, 2);
}

}  // namespace
}  // namespace tc::test
