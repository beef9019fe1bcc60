// Death modifiers: removal with effects, drops, score and credits, the game over, colliders,
// loose parts, ejected children, and the removers.
#include <algorithm>

#include "engine/physics/box_collider2d.h"
#include "game/modifiers/add_money_on_death.h"
#include "game/modifiers/add_score_on_death.h"
#include "game/modifiers/break_on_death.h"
#include "game/modifiers/break_shield_on_death.h"
#include "game/modifiers/disable_colliders_on_death.h"
#include "game/modifiers/drop_item_on_death.h"
#include "game/modifiers/dynamic_body_on_death.h"
#include "game/modifiers/eject_children_on_death.h"
#include "game/modifiers/game_over_on_death.h"
#include "game/modifiers/garbage_remover.h"
#include "game/modifiers/object_remover.h"
#include "game/modifiers/remove_on_death.h"
#include "modifier_fixture.h"

namespace tc::test {
namespace {

using DeathModifiers = WorldTest;

// ---- RemoveOnDeath ----

TEST_F(DeathModifiers, RemovalAtOnceLeavesEffectsAtTheLastPlaceMovingWithTheLastVelocity) {
  UnitBase* u = MakeUnit("Walker", 10, Affinity::Enemy, {0, 0}, true);
  auto* remove = u->object().AddComponent<RemoveOnDeath>();
  // One effect has a body and the other has none: the first must inherit the motion, while the
  // second can only be placed.
  remove->removalEffects = {Template(R"({"name": "Debris", "components": [{"type": "Rigidbody2D", "gravityScale": 0}]})"),
                            Template(R"({"name": "Smoke"})")};
  remove->addForce = {0, 3};
  Rigidbody2D* body = u->GetComponent<Rigidbody2D>();
  body->SetVelocity({6, 0});
  Frames(30);  // half a second of flight
  const Vec3 last = u->object().position();
  // At 6 units a second, half a second covers about 3 units. This makes sure the unit really left
  // its start, so the position check below cannot pass at the origin.
  ASSERT_GT(last.x, 2.5f);

  u->Die();
  // Still there until the frame ends, so position and velocity can be read.
  EXPECT_TRUE(u->object().IsMarkedForDestroy());
  SceneObject* debris = FindRoot("Debris");
  ASSERT_NE(debris, nullptr);
  EXPECT_FLOAT_EQ(debris->position().x, last.x);
  EXPECT_EQ(CountRoots("Smoke"), 1);  // an effect without a body is only placed
  // The velocity is read only after physics has had a chance to take up the inherited motion and
  // the impulse.
  Frames(2);  // at least one physics step
  EXPECT_EQ(CountRoots("Walker"), 0);
  Rigidbody2D* debrisBody = debris->GetComponent<Rigidbody2D>();
  // The inherited velocity plus the fixed impulse on a 1 kg body.
  EXPECT_NEAR(debrisBody->velocity().x, 6, 1e-3);
  EXPECT_NEAR(debrisBody->velocity().y, 3, 1e-3);
}

TEST_F(DeathModifiers, DelayedRemovalWaitsAndRandomImpulseStaysWithinItsBounds) {
  UnitBase* u = MakeUnit("Tower", 10, Affinity::Neutral, {0, 0}, true);
  auto* remove = u->object().AddComponent<RemoveOnDeath>();
  remove->deathDelay = 0.5f;
  remove->randomForce = true;
  // With randomForce set, addForce and addForceRandom are the two ends of a range for each axis:
  // -2 to 2 across and 1 to 4 upwards.
  remove->addForce = {-2, 1};
  remove->addForceRandom = {2, 4};
  remove->removalEffects = {Template(R"({"name": "Chunk", "components": [{"type": "Rigidbody2D", "gravityScale": 0}]})")};
  SceneObject* marker = world.CreateObject("Marker", &u->object());
  marker->SetLocalPosition({0, 2, 0});
  marker->SetLocalRotation(30);
  // The effect takes its place and rotation from this child, not from the unit, so the chunk must
  // appear 2 units up and turned by 30 degrees.
  remove->effectPosition = marker;
  Frames(1);
  u->Die();
  int frames = 0;
  // The cap of 60 frames, twice the expected wait, ends the loop if the effect never appears.
  while (!FindRoot("Chunk") && frames < 60) {
    Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 30, 1);  // half a second
  EXPECT_EQ(CountRoots("Tower"), 0);
  SceneObject* chunk = FindRoot("Chunk");
  ASSERT_NE(chunk, nullptr);
  // Delayed calls run after the frame's physics: the chunk has not moved yet.
  EXPECT_NEAR(chunk->position().y, 2, 1e-4);
  EXPECT_NEAR(chunk->rotation(), 30, 1e-3);
  Frames(2);
  const Vec2 v = chunk->GetComponent<Rigidbody2D>()->velocity();
  // On a 1 kg body the impulse equals the change in velocity, so the limits of the force are also
  // the limits of the speed.
  EXPECT_GE(v.x, -2);
  EXPECT_LE(v.x, 2);
  EXPECT_GE(v.y, 1);
  EXPECT_LE(v.y, 4);
}

// ---- DropItemOnDeath ----

struct DropCase {
  const char* name;
  // Chances in percent. In a weighted table they need not add up to 100: with 10 and 20, a roll of
  // 30 or more drops nothing.
  std::vector<float> chances;
  // True rolls for every entry separately, so one pass can drop several items or none. False makes
  // a single roll per pass and drops one item at most.
  bool allDrop;
};

class DropTables : public DeathModifiers, public ::testing::WithParamInterface<DropCase> {};

// The random draws are replayed from the same seed, so every pass can be predicted exactly.
TEST_P(DropTables, EveryPassDropsWhatTheRollPicks) {
  const DropCase& c = GetParam();
  const int passes = 400;
  const char* names[] = {"ItemA", "ItemB", "ItemC"};
  std::vector<int> expected(c.chances.size(), 0);
  // The replay below must draw in the same order and number as the component, as one extra draw
  // would shift every later result.
  Random::Seed(99);
  for (int pass = 0; pass < passes; ++pass) {
    if (c.allDrop) {
      for (size_t i = 0; i < c.chances.size(); ++i)
        if (c.chances[i] > static_cast<float>(Random::Range(0, 100))) ++expected[i];
      continue;
    }
    // One roll is compared with the running sum. With 60 and 50, a roll of 59 picks the first
    // item, and a roll of 60 passes on to the second, where the sum is 110. The second item's real
    // share is therefore 40, not 50.
    const int r = Random::Range(0, 100);
    float sum = 0;
    for (size_t i = 0; i < c.chances.size(); ++i) {
      sum += c.chances[i];
      if (sum > static_cast<float>(r)) {
        ++expected[i];
        break;
      }
    }
  }

  UnitBase* u = MakeUnit("Guard", 10);
  auto* drop = u->object().AddComponent<DropItemOnDeath>();
  // A single death makes all 400 passes, so the unit has to die only once.
  drop->dropCount = passes;
  drop->allDrop = c.allDrop;
  for (size_t i = 0; i < c.chances.size(); ++i)
    drop->droppableItems.push_back({Template(std::string(R"({"name": ")") + names[i] + "\"}"), c.chances[i]});
  // The first frame runs before the generator is seeded again, so draws made during start-up
  // cannot disturb the comparison. Nothing else may draw between the seeding and the drops.
  Frames(1);
  Random::Seed(99);
  u->Die();
  for (size_t i = 0; i < c.chances.size(); ++i) EXPECT_EQ(CountRoots(names[i]), expected[i]) << c.name << " " << names[i];
  // Sanity of the replay itself: chances near their share.
  int total = 0;
  for (int e : expected) total += e;
  float sum = 0;
  for (float ch : c.chances) sum += ch;
  // A weighted table that reaches 100 beats every roll from 0 to 99, so each pass must drop
  // exactly one item. Other tables give no fixed total.
  if (!c.allDrop && sum >= 100) {
    EXPECT_EQ(total, passes) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, DropTables,
                         ::testing::Values(DropCase{"weighted 10 20", {10, 20}, false},
                                           DropCase{"weighted summing past 100", {60, 50}, false},
                                           DropCase{"weighted exactly 100", {25, 25, 50}, false},
                                           DropCase{"all 100 0 30", {100, 0, 30}, true},
                                           DropCase{"all 50 50", {50, 50}, true}),
                         [](const ::testing::TestParamInfo<DropCase>& p) {
                           std::string n = p.param.name;
                           // GoogleTest accepts no spaces in parameter names, so "weighted 10 20"
                           // becomes "weighted_10_20".
                           std::replace_if(n.begin(), n.end(), [](char ch) { return !std::isalnum(ch); }, '_');
                           return n;
                         });

TEST_F(DeathModifiers, WeightedPicksFallInTheirShares) {
  UnitBase* u = MakeUnit("Guard", 10);
  auto* drop = u->object().AddComponent<DropItemOnDeath>();
  drop->dropCount = 2000;
  drop->droppableItems = {{Template(R"({"name": "ItemA"})"), 10}, {Template(R"({"name": "ItemB"})"), 20}};
  Frames(1);
  u->Die();
  // 10 % and 20 % of 2000, within a few standard deviations.
  EXPECT_NEAR(CountRoots("ItemA"), 200, 60);
  // The standard deviations are about 13.4 and 17.9 items, so the two tolerances are each about
  // 4.5 of them.
  EXPECT_NEAR(CountRoots("ItemB"), 400, 80);
}

TEST_F(DeathModifiers, AllDropRollsEveryEntryAndEmptyEntriesDropNothing) {
  UnitBase* u = MakeUnit("Crate", 10);
  auto* drop = u->object().AddComponent<DropItemOnDeath>();
  drop->dropCount = 3;
  drop->allDrop = true;
  drop->randomizePosition = true;
  // Bounds the scatter on each axis: with the unit at (10, 5), items land between 8 and 12 across
  // and between 3 and 7 upwards.
  drop->randomPower = 2;
  // Three passes must give three of the first item. The entry without a template passes its roll
  // yet creates nothing, and a chance of 0 never exceeds a roll, not even a roll of 0.
  drop->droppableItems = {{Template(R"({"name": "Always"})"), 100}, {AssetRef<ObjectTemplate>(), 100},
                          {Template(R"({"name": "Never"})"), 0}};
  u->object().SetPosition({10, 5, 0});
  Frames(1);
  u->Die();
  EXPECT_EQ(CountRoots("Always"), 3);
  EXPECT_EQ(CountRoots("Never"), 0);
  for (SceneObject* o : world.roots())
    if (o->name == "Always") {
      EXPECT_LE(std::fabs(o->position().x - 10), 2.0f);
      EXPECT_LE(std::fabs(o->position().y - 5), 2.0f);
    }
}

// The drop waits one second, but the removal has no delay and takes the object away with its
// pending call. Two seconds are run to be well past the moment the loot would have appeared.
TEST_F(DeathModifiers, DelayedDropDiesWithARemovalThatComesFirst) {
  UnitBase* u = MakeUnit("Guard", 10);
  auto* drop = u->object().AddComponent<DropItemOnDeath>();
  drop->delay = 1;
  drop->droppableItems = {{Template(R"({"name": "Loot"})"), 100}};
  u->object().AddComponent<RemoveOnDeath>();
  Frames(1);
  u->Die();
  RunSeconds(2);
  EXPECT_EQ(CountRoots("Loot"), 0);
}

TEST_F(DeathModifiers, ModifiersWithoutAUnitWarnAndStayInactive) {
  SceneObject* o = world.CreateObject("Lonely");
  o->AddComponent<DropItemOnDeath>();
  o->AddComponent<AddScoreOnDeath>();
  o->AddComponent<AddMoneyOnDeath>();
  // By the end of this frame each modifier has looked for its unit, found none and warned once it
  // gave up.
  Frames(1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "item drop not attached to basic unit"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Add score not attached to basic unit"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Add money not attached to basic unit"));
}

// ---- Score, credits, game over ----

TEST_F(DeathModifiers, DeathReportsScoreKillAndCreditsToTheRun) {
  GameMaster* master = MakeMaster();
  UnitBase* u = MakeUnit("Guard", 10);
  // The modifiers sit on a child here, so both have to search upwards for the unit whose death
  // they follow.
  SceneObject* child = world.CreateObject("Mods", &u->object());
  auto* score = child->AddComponent<AddScoreOnDeath>();  // finds the unit in its parents
  score->scoreAmount = 150;
  score->type = EnemyType::Guard;
  score->enemyName = "rifle guard";
  child->AddComponent<AddMoneyOnDeath>()->moneyAmount = 12;
  Frames(1);
  u->Die();
  EXPECT_EQ(master->totalKills, 1);
  EXPECT_FLOAT_EQ(master->killPoints, 150);
  EXPECT_EQ(master->credits, 12);
  EXPECT_EQ(master->GetKills("rifle guard"), 1);
  EXPECT_EQ(master->GetKills(EnemyType::Guard), 1);
}

// All three modifiers that talk to the master must do nothing when there is none: the unit still
// dies and no error is logged.
TEST_F(DeathModifiers, WithoutARunMasterScoreAndCreditsAreSkipped) {
  UnitBase* u = MakeUnit("Guard", 10);
  u->object().AddComponent<AddScoreOnDeath>()->scoreAmount = 5;
  u->object().AddComponent<AddMoneyOnDeath>()->moneyAmount = 5;
  u->object().AddComponent<GameOverOnDeath>();
  Frames(1);
  u->Die();
  EXPECT_TRUE(u->isDead);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(DeathModifiers, GameOverComesAfterItsDelayAndOnlyOnce) {
  GameMaster* master = MakeMaster();
  UnitBase* hero = MakeUnit("Player", 100, Affinity::Player);
  auto* end = hero->object().AddComponent<GameOverOnDeath>();
  end->delay = 1;
  end->victory = false;
  Frames(1);
  hero->Die();
  // The delay of one second is checked from both sides, at 0.9 and at 1.1 seconds after the death.
  RunSeconds(0.9f);
  EXPECT_FALSE(master->gameIsOver);
  RunSeconds(0.2f);
  EXPECT_TRUE(master->gameIsOver);
  // The modifier also reacts to a removal, as the tests below show, so a removal after the end
  // must not report a second game over.
  hero->Remove();  // removed after the end: the run is not ended a second time
  Frames(2);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);  // one game over (this master has no servant to log it)
}

// The removal would take the pending delayed call with it; the run must end all the same.
TEST_F(DeathModifiers, PendingGameOverIsNotLostWhenTheObjectGoesFirst) {
  struct Case {
    const char* name;
    bool removeByUnit;  // UnitBase.Remove, or a plain destruction (a shorter RemoveOnDeath)
  };
  for (Case c : {Case{"removed", true}, Case{"destroyed", false}}) {
    // Each case gets a world and master of its own, so the run ended by the first case cannot make
    // the second one pass.
    World w;
    SceneObject* m = w.CreateObject("GameMaster");
    GameMaster* master = m->AddComponent<GameMaster>();
    SceneObject* o = w.CreateObject("Player");
    auto* hero = o->AddComponent<UnitBase>();
    hero->hp = hero->maxHp = 10;
    // Three seconds are far more than the two frames run after the death, so the end cannot come
    // from the delay running out.
    o->AddComponent<GameOverOnDeath>()->delay = 3;
    w.RunFrame(Time::kHeadlessFrameTime);
    hero->Die();
    w.RunFrame(Time::kHeadlessFrameTime);
    if (c.removeByUnit) hero->Remove();
    else w.Destroy(o);
    w.RunFrame(Time::kHeadlessFrameTime);
    EXPECT_TRUE(master->gameIsOver) << c.name;
  }
}

// A removal without a death has no delay: the run is over when Remove returns, without any frame
// and in spite of the two seconds set.
TEST_F(DeathModifiers, RemovalWithoutDeathEndsTheRunAtOnce) {
  GameMaster* master = MakeMaster();
  UnitBase* hero = MakeUnit("Player", 100, Affinity::Player);
  hero->object().AddComponent<GameOverOnDeath>()->delay = 2;
  Frames(1);
  hero->Remove();
  EXPECT_TRUE(master->gameIsOver);
}

// ---- GarbageRemover ----

class GarbageRemoval : public DeathModifiers {
 protected:
  void SetUp() override {
    DeathModifiers::SetUp();
    SceneObject* area = world.CreateObject("Garbage");
    area->SetPosition({20, 0, 0});
    area->AddComponent<BoxCollider2D>()->isTrigger = true;
    // Centred on x = 20, the area covers x from 19 to 21 and y from -10 to 10.
    area->GetComponent<BoxCollider2D>()->size = {2, 20};
    area->AddComponent<GarbageRemover>();
  }
  /// Slides `o` into the area from the left.
  void SlideIn(SceneObject& o) {
    o.SetPosition({17, 0, 0});
    o.GetComponent<Rigidbody2D>()->SetVelocity({30, 0});
  }
};

TEST_F(GarbageRemoval, AUnitIsRemovedWithoutDyingAndTheGameOverStillReacts) {
  GameMaster* master = MakeMaster();
  UnitBase* u = MakeUnit("Player", 100, Affinity::Player, {0, 0}, true);
  auto* score = u->object().AddComponent<AddScoreOnDeath>();
  score->scoreAmount = 99;
  auto* drop = u->object().AddComponent<DropItemOnDeath>();
  // With a chance of 100 a death would be sure to leave loot, so finding none shows that the unit
  // was removed without dying.
  drop->droppableItems = {{Template(R"({"name": "Loot"})"), 100}};
  u->object().AddComponent<GameOverOnDeath>();
  int deaths = 0, removals = 0;
  u->OnDeath.Add([&] { ++deaths; });
  u->OnRemove.Add([&] { ++removals; });
  Frames(1);
  SlideIn(u->object());
  Frames(10);
  EXPECT_EQ(CountRoots("Player"), 0);
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(removals, 1);
  EXPECT_FLOAT_EQ(master->killPoints, 0);
  EXPECT_EQ(CountRoots("Loot"), 0);
  EXPECT_TRUE(master->gameIsOver);
}

// Covers the three outcomes: an object with a remover is removed through it and leaves its effect,
// a plain body is destroyed, and a collider without a body stays, although it stands in the middle
// of the area.
TEST_F(GarbageRemoval, RemoversAreAskedAndOtherBodiesAreDestroyed) {
  SceneObject* shell = world.CreateObject("Shell");
  AddBody(*shell);
  shell->AddComponent<ObjectRemoverSpawnEffect>()->removalEffect = Template(R"({"name": "Puff"})");
  SceneObject* rock = world.CreateObject("Rock");
  AddBody(*rock);
  SceneObject* wall = world.CreateObject("Wall");  // no body: ignored
  wall->SetPosition({20, 0, 0});
  wall->AddComponent<BoxCollider2D>();
  Frames(1);
  SlideIn(*shell);
  SlideIn(*rock);
  // Moves the rock 3 units up and keeps its speed, so the two bodies do not start on top of each
  // other. The area is tall enough to catch both.
  rock->SetPosition({17, 3, 0});
  Frames(10);
  EXPECT_EQ(CountRoots("Shell"), 0);
  EXPECT_EQ(CountRoots("Puff"), 1);
  EXPECT_EQ(CountRoots("Rock"), 0);
  EXPECT_EQ(CountRoots("Wall"), 1);
}

// ---- Removers ----

TEST_F(DeathModifiers, TimedRemoverRemovesAfterItsTimeAndNeverForZero) {
  SceneObject* a = world.CreateObject("Timed");
  a->AddComponent<ObjectRemover>()->autoDestroy = 1;
  SceneObject* b = world.CreateObject("Forever");
  b->AddComponent<ObjectRemover>()->autoDestroy = 0;
  RunSeconds(0.9f);
  EXPECT_EQ(CountRoots("Timed"), 1);
  RunSeconds(0.2f);
  EXPECT_EQ(CountRoots("Timed"), 0);
  RunSeconds(10);
  EXPECT_EQ(CountRoots("Forever"), 1);
}

TEST_F(DeathModifiers, DeadRemoverKillsItsOwnerThroughARealDeath) {
  UnitBase* timed = MakeUnit("Timed", 10);
  SceneObject* clock = world.CreateObject("Clock", &timed->object());
  // The timer sits on a child and must kill the unit above it. OnDeath then fires once, and the
  // unit's own RemoveOnDeath takes the object away a frame later.
  clock->AddComponent<ObjectRemoverDead>()->autoDestroy = 5;
  timed->object().AddComponent<RemoveOnDeath>();
  UnitBase* untimed = MakeUnit("Untimed", 10);
  // Here too 0 switches the timer off, so this unit outlives the other one.
  untimed->object().AddComponent<ObjectRemoverDead>()->autoDestroy = 0;
  int deaths = 0;
  timed->OnDeath.Add([&] { ++deaths; });
  RunSeconds(4.9f);
  EXPECT_FALSE(timed->isDead);
  RunSeconds(0.2f);
  EXPECT_EQ(deaths, 1);
  Frames(1);
  EXPECT_EQ(CountRoots("Timed"), 0);
  RunSeconds(10);
  EXPECT_FALSE(untimed->isDead);
}

// ---- Colliders, bodies, parts ----

TEST_F(DeathModifiers, CollidersTurnToTriggersExceptGroundColliders) {
  UnitBase* u = MakeUnit("Brute", 10, Affinity::Enemy, {0, 0}, true);
  SceneObject* feet = world.CreateObject("Feet", &u->object());
  // The exception depends on the collider's layer alone; the arm differs from the feet only in
  // that and must change.
  feet->layer = ProjectSettings::Current().LayerIndex("GroundCollider");
  auto* feetCollider = feet->AddComponent<BoxCollider2D>();
  SceneObject* arm = world.CreateObject("Arm", &u->object());
  auto* armCollider = arm->AddComponent<BoxCollider2D>();
  SceneObject* hidden = world.CreateObject("Hidden", &u->object());
  auto* hiddenCollider = hidden->AddComponent<BoxCollider2D>();
  // Hidden before the death, because the modifier changes only the colliders that are active at
  // that moment.
  hidden->SetActive(false);
  u->object().AddComponent<DisableCollidersOnDeath>();
  u->Die();  // listens from creation: no frame needed
  EXPECT_TRUE(u->GetComponent<BoxCollider2D>()->isTrigger);
  EXPECT_TRUE(armCollider->isTrigger);
  EXPECT_FALSE(feetCollider->isTrigger);
  EXPECT_FALSE(hiddenCollider->isTrigger);  // only active colliders
}

TEST_F(DeathModifiers, CollidersAreDisabledWhenNotTurnedToTriggers) {
  UnitBase* u = MakeUnit("Brute", 10, Affinity::Enemy, {0, 0}, true);
  SceneObject* feet = world.CreateObject("Feet", &u->object());
  feet->layer = ProjectSettings::Current().LayerIndex("GroundCollider");
  auto* feetCollider = feet->AddComponent<BoxCollider2D>();
  auto* mod = u->object().AddComponent<DisableCollidersOnDeath>();
  // With both flags cleared, colliders are switched off instead of becoming triggers, and the
  // ground collider loses its exemption.
  mod->setToTrigger = false;
  mod->dontDisableGroundCollider = false;
  u->Die();
  EXPECT_FALSE(u->GetComponent<BoxCollider2D>()->IsEnabled());
  EXPECT_FALSE(feetCollider->IsEnabled());
}

TEST_F(DeathModifiers, LoosePartsTurnDynamicAndFlyWithinTheirRanges) {
  UnitBase* u = MakeUnit("Mech", 10);
  std::vector<Rigidbody2D*> parts;
  auto* brk = u->object().AddComponent<BreakOnDeath>();
  // Six parts give six random impulses to hold against the ranges.
  for (int i = 0; i < 6; ++i) {
    SceneObject* p = world.CreateObject("Part", &u->object());
    Rigidbody2D* b = AddBody(*p, {0.3f, 0.3f});
    // The parts start out kinematic, so being dynamic afterwards shows that the death changed
    // them.
    b->bodyType = RigidbodyType2D::Kinematic;
    b->freezeRotation = false;
    parts.push_back(b);
    brk->targets.emplace_back(b);
  }
  brk->breakEffect = Template(R"({"name": "Sparks"})");
  SceneObject* at = world.CreateObject("At", &u->object());
  at->SetLocalPosition({0, 1.5f, 0});
  brk->deathEffectPos = at;
  Frames(3);  // the bodies exist
  u->Die();
  // The velocities are read straight after Die with no frame in between, so physics has not yet
  // altered them. The ranges, 8 to 11 across and 0 to 3 upwards, are the component's defaults, as
  // the test sets none.
  for (Rigidbody2D* b : parts) {
    EXPECT_EQ(b->bodyType, RigidbodyType2D::Dynamic);
    // An impulse of whole newton-seconds on a 1 kg body.
    const Vec2 v = b->velocity();
    EXPECT_GE(v.x, 8 - 1e-3);
    EXPECT_LE(v.x, 11 + 1e-3);
    EXPECT_GE(v.y, -1e-3);
    EXPECT_LE(v.y, 3 + 1e-3);
  }
  SceneObject* sparks = FindRoot("Sparks");
  ASSERT_NE(sparks, nullptr);
  EXPECT_NEAR(sparks->position().y, 1.5f, 1e-4);
}

TEST_F(DeathModifiers, BrokenShieldHidesAndEndsTheOwnersProtection) {
  UnitBase* owner = MakeUnit("Owner", 100);
  owner->isInvulnerable = true;
  // The shield is a unit of its own below the owner. The modifier sits on the owner but reacts to
  // the shield's death.
  UnitBase* shield = MakeUnit("Shield", 20, Affinity::Enemy, {}, false, &owner->object());
  auto* mod = owner->object().AddComponent<BreakShieldOnDeath>();
  mod->shield = shield;
  mod->owner = owner;
  Frames(1);
  // 50 against the shield's 20 hit points is enough to break it with one blow.
  Damage blow(50);
  blow.Apply(*shield);
  EXPECT_FALSE(shield->object().activeSelf());
  EXPECT_FALSE(owner->isInvulnerable);
}

TEST_F(DeathModifiers, DeadBodyDetachesTurnsDynamicAndIsPushed) {
  UnitBase* carrier = MakeUnit("Carrier", 100);
  UnitBase* rider = MakeUnit("Rider", 10, Affinity::Enemy, {}, true, &carrier->object());
  rider->object().SetLocalPosition({1, 2, 0});
  rider->GetComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
  auto* mod = rider->object().AddComponent<DynamicBodyOnDeath>();
  mod->detachFromParent = true;
  mod->addForce = {0, 5};
  Frames(1);
  // The carrier moves after the rider was placed at a local x of 1, so detaching must keep the
  // world position of 11. Keeping the local value would put the rider back at 1.
  carrier->object().SetPosition({10, 0, 0});
  rider->Die();
  EXPECT_EQ(rider->object().parent(), nullptr);
  EXPECT_NEAR(rider->object().position().x, 11, 1e-4);
  // The change of body type and the push are checked after a frame, whereas the detachment is
  // already visible when Die returns.
  Frames(1);
  EXPECT_EQ(rider->GetComponent<Rigidbody2D>()->bodyType, RigidbodyType2D::Dynamic);
  EXPECT_NEAR(rider->GetComponent<Rigidbody2D>()->velocity().y, 5, 1e-3);
}

TEST_F(DeathModifiers, EjectedChildrenKeepTheirPlaceUnderTheParentAndTheShellGoes) {
  SceneObject* holder = world.CreateObject("Holder");
  UnitBase* crate = MakeUnit("Crate", 5, Affinity::Neutral, {4, 0}, false, holder);
  SceneObject* loot = world.CreateObject("Loot", &crate->object());
  loot->SetLocalPosition({0, 1, 0});
  // Loot that was hidden inside the crate has to be switched on when it is ejected.
  loot->SetActive(false);
  world.CreateObject("Loot2", &crate->object());
  crate->object().AddComponent<EjectChildrenOnDeath>();
  Frames(1);
  crate->Die();
  EXPECT_EQ(loot->parent(), holder);
  EXPECT_TRUE(loot->activeSelf());
  EXPECT_NEAR(loot->position().x, 4, 1e-4);
  EXPECT_NEAR(loot->position().y, 1, 1e-4);
  // The shell is still there beside the two ejected children until the frame ends, so the holder
  // goes from 3 children to 2. The crate has no RemoveOnDeath, so the ejecting modifier must
  // remove it.
  EXPECT_EQ(holder->children().size(), 3u);
  Frames(1);
  EXPECT_EQ(holder->children().size(), 2u);
}

}  // namespace
}  // namespace tc::test
