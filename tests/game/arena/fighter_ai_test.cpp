// The fighter brain's state machine on the shipped fighter: finding and closing in on a target,
// what hits and heavy staggers do to each state, the fall back to the chase when nothing is in
// reach, and how often each difficulty acts.
#include "arena_fixture.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/brains/fighter_ai.h"
#include "game/units/damage.h"

namespace tc::test {
namespace {

class FighterAITest : public ArenaTest {
 protected:
  void SetUp() override {
    ArenaTest::SetUp();
    SceneObject* floor = world.CreateObject("Floor");
    floor->layer = ProjectSettings::Current().LayerIndex("Ground");
    floor->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider2D>()->size = {200, 1};
  }
  void SpawnFighter() {
    fighter = Spawn("arena/opponent", {0, 0.05f, 0});
    brain = fighter->GetComponent<FighterAI>();
    ASSERT_NE(brain, nullptr);
  }
  /// A unit on the layer the brain searches, `distance` to the right.
  UnitBase* Target(float distance) {
    SceneObject* o = world.CreateObject("Target");
    o->layer = ProjectSettings::Current().LayerIndex("Enemy");
    o->SetPosition({distance, 0.05f, 0});
    o->AddComponent<BoxCollider2D>()->size = {1, 3};
    auto* u = o->AddComponent<UnitBase>();
    u->hp = u->maxHp = 100;
    u->affinity = Affinity::Enemy;
    return u;
  }
  SceneObject* fighter = nullptr;
  FighterAI* brain = nullptr;
};

TEST_F(FighterAITest, AFoundTargetIsChasedAndFoughtOnceInReachOfTheLongestSkill) {
  struct Case {
    float distance;
    AIState after;
  };
  // The search reaches 40 units, the longest block 9, the punch 3.2: a target that near is hit at
  // once, in the frame it is found (an Ultra brain never steps aside or skips).
  const Case cases[] = {{2.5f, AIState::Combat}, {20, AIState::Chase}, {60, AIState::Idle}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    SceneObject* f = Spawn("arena/opponent", {0, 0.05f, 0});
    auto* b = f->GetComponent<FighterAI>();
    b->SetLevel(AILevel::Ultra);
    UnitBase* target = Target(c.distance);
    Frames(1);
    EXPECT_FLOAT_EQ(b->maxCombatRange, 9);
    EXPECT_EQ(b->currentState, c.after);
    EXPECT_EQ(b->target.Get(), c.after == AIState::Idle ? nullptr : target);
    EXPECT_EQ(b->isPerformingAction, c.after == AIState::Combat) << "the punch was used";
    world.Destroy(f);
    world.Destroy(&target->object());
    Frames(1);
  }
}

TEST_F(FighterAITest, HitsPushTowardCombatAndHeavyStaggersMayRetreatFromAnyState) {
  SpawnFighter();
  Frames(1);  // subscribes; no target in sight keeps it idle
  brain->SetEnabled(false);
  UnitBase* self = fighter->GetComponent<UnitBase>();
  struct Case {
    AIState from, afterHit;
  };
  const Case cases[] = {{AIState::Idle, AIState::Idle},    {AIState::Wander, AIState::Chase}, {AIState::Chase, AIState::Combat},
                        {AIState::Move, AIState::Chase},   {AIState::Combat, AIState::Combat}};
  Damage hit;
  for (const Case& c : cases) {
    brain->currentState = c.from;
    self->OnTakeDamage.Raise(hit);
    EXPECT_EQ(brain->currentState, c.afterHit) << static_cast<int>(c.from);
  }
  brain->retreatChance = 1;
  for (AIState from : {AIState::Idle, AIState::Combat, AIState::Chase}) {
    brain->currentState = from;
    self->OnStaggerValue.Raise(100);  // exactly 100 is no heavy stagger
    EXPECT_EQ(brain->currentState, from);
    self->OnStaggerValue.Raise(101);
    EXPECT_EQ(brain->currentState, AIState::Move);
    EXPECT_FALSE(brain->moveForward) << "a retreat backs away from the facing side";
    EXPECT_GE(brain->moveTime, brain->moveDurationMin);
    EXPECT_LE(brain->moveTime, brain->moveDurationMax);
  }
  brain->retreatChance = 0;
  brain->currentState = AIState::Combat;
  self->OnStaggerValue.Raise(500);
  EXPECT_EQ(brain->currentState, AIState::Combat);
}

TEST_F(FighterAITest, WithNothingInReachCombatFallsBackToTheChaseWhichClosesIn) {
  SpawnFighter();
  brain->maxCombatRange = 14;  // beyond every block's range
  brain->SetLevel(AILevel::Ultra);  // never steps, never skips
  Target(12);
  const float startX = fighter->position().x;
  Frames(1);
  EXPECT_EQ(brain->currentState, AIState::Chase);
  Frames(90);
  EXPECT_GT(fighter->position().x, startX + 1) << "the chase's forward walk closes in";
}

TEST_F(FighterAITest, InCombatAJumpIsCheckedOncePerRecheckAndTakenOncePerCooldown) {
  SpawnFighter();
  brain->moveChance = 0;
  brain->skipActionChance = 100;  // every decision skips: nothing but the jumps happens
  brain->jumpChance = 1;
  brain->jumpRecheckCooldown = 1;
  brain->jumpCooldown = 2.5f;
  Target(2.5f);
  auto* body = fighter->GetComponent<Rigidbody2D>();
  std::vector<float> takeoffs;  // seconds
  bool rising = false;
  for (int frame = 0; frame < 600; ++frame) {  // 10 s
    Frames(1);
    const bool nowRising = body->velocity().y > 5;
    if (nowRising && !rising) takeoffs.push_back(static_cast<float>(frame) / 60.0f);
    rising = nowRising;
  }
  // Checks at 0, 1, 2, 3 ... s. The one at 0 s asks for a jump the legs refuse (a fighter cannot
  // jump in its first 0.6 s) and starts the 2.5 s cooldown; from then on the first check past each
  // cooldown jumps: 3, 6 and 9 s (checking every frame would jump at 2.5, 5 and 7.5 s).
  ASSERT_EQ(takeoffs.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(takeoffs[i], 3.0f * static_cast<float>(i + 1), 0.25f);  // a frame late per check
  EXPECT_EQ(brain->currentState, AIState::Combat);
}

TEST_F(FighterAITest, EachDifficultyActsOnItsShareOfOneHundredDecisions) {
  SpawnFighter();
  struct Case {
    AILevel level;
    int acts;
  };
  // A draw of 0 to 99 not greater than the skip chance skips: 0 skips even at a chance of 0.
  const Case cases[] = {{AILevel::Easy, 49}, {AILevel::Medium, 84}, {AILevel::Hard, 99}, {AILevel::Ultra, 99}};
  for (const Case& c : cases) {
    brain->SetLevel(c.level);
    int acts = 0;
    for (int draw = 0; draw < 100; ++draw) acts += brain->SkipsDraw(draw) ? 0 : 1;
    EXPECT_EQ(acts, c.acts) << static_cast<int>(c.level);
  }
  const float before = brain->moveChance;
  brain->SetLevel(static_cast<AILevel>(7));
  EXPECT_EQ(brain->moveChance, before) << "an unknown level leaves the brain as it is";
}

TEST(FighterAIPick, TheWeightedPickFallsOnTheFirstRunningSumThatReachesTheDraw) {
  struct Case {
    std::vector<float> weights;  // usable blocks in reach, in order
    float x;                     // the draw, from 0 to every in-reach block's weight
    int picked;
  };
  const Case cases[] = {
      // Weights 1 and 3: the first for x up to 1, a quarter of the draws.
      {{1, 3}, 0, 0}, {{1, 3}, 1, 0}, {{1, 3}, 1.001f, 1}, {{1, 3}, 4, 1},
      // A third block of weight 4 in reach but on cooldown makes the draw's range 8 without being a
      // candidate: past 4 the walk ends with no pick.
      {{1, 3}, 4.001f, -1}, {{1, 3}, 8, -1},
      {{}, 0.5f, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(FighterAI::PickCandidate(c.weights, c.x), c.picked) << c.x;
}

}  // namespace
}  // namespace tc::test
