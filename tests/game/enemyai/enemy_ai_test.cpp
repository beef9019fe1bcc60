// Enemy brains: decisions at the range boundaries, the mech's one-action gate, the rex's busy
// state, pausing and death; turning toward the nearest target.
#include <functional>
#include <map>
#include <set>

#include "game/enemyai/enemy_basic_ai.h"
#include "game/enemyai/enemy_mech_ai.h"
#include "game/enemyai/enemy_rex_ai.h"
#include "game/enemyai/flip_to_nearest_target.h"
#include "game/skills/condition_cooldown.h"
#include "game/skills/skill.h"
#include "game/units/movement.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "tests/game/modifiers/modifier_fixture.h"

namespace tc::test {
namespace {

class Brains : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    master = MakeMaster();
    hero = MakeUnit("Player", 500, Affinity::Player, {0, 0});
    master->playerCharacter = hero;
    enemy = MakeUnit("Enemy", 50, Affinity::Enemy, {10, 0});
    movement = enemy->object().AddComponent<Movement>();  // before the brain: its command stays readable
    Ground(-50, 50);
  }
  /// Static ground from x0 to x1 with its top at height 0.
  void Ground(float x0, float x1) {
    SceneObject* g = world.CreateObject("Ground");
    g->layer = ProjectSettings::Current().LayerIndex("Ground");
    g->SetPosition({(x0 + x1) / 2, -2, 0});
    AddBody(*g, {x1 - x0, 4})->bodyType = RigidbodyType2D::Static;
    grounds.push_back(g);
  }
  /// A skill on a child of the enemy that completes a frame after its use.
  Skill* AddSkill(const std::string& name) {
    SceneObject* o = world.CreateObject(name, &enemy->object());
    Skill* s = o->AddComponent<Skill>();
    s->OnUse.Add([this, name] { uses.push_back(name); });
    return s;
  }
  /// Puts the enemy `d` world units to the right of the hero.
  void At(float d) { enemy->object().SetPosition({d, 0, 0}); }
  /// The walk command the brain gave this frame: "forward", "reverse" or "none".
  std::string Command() const {
    if (!Field(*movement, "move").get<bool>()) return "none";
    return Field(*movement, "forward").get<bool>() ? "forward" : "reverse";
  }
  /// One frame; returns the command given in it and clears the record of uses first.
  std::string Step() {
    uses.clear();
    Frames(1);
    return Command();
  }

  GameMaster* master = nullptr;
  UnitBase* hero = nullptr;
  UnitBase* enemy = nullptr;
  Movement* movement = nullptr;
  std::vector<std::string> uses;
  std::vector<SceneObject*> grounds;
};

struct RangeCase {
  const char* name;
  float distance;
  bool weaponReady;
  bool fires;
  const char* command;
};

TEST_F(Brains, BasicEnemyHoversAtWeaponRangeFiringWhileCloser) {
  Skill* weapon = AddSkill("Rifle");
  auto* cooldown = weapon->object().AddComponent<ConditionCooldown>();
  cooldown->cooldown = 100;
  weapon->conditions = {cooldown};
  auto* brain = enemy->object().AddComponent<EnemyBasicAI>();
  brain->weaponRange = 6;
  brain->moveRange = 15;
  brain->movement = movement;
  brain->weapon = weapon;
  Frames(1);
  EXPECT_EQ(brain->primaryTarget.Get(), hero);
  const RangeCase cases[] = {
      {"close, weapon ready", 4, true, true, "reverse"},
      {"close, weapon cooling down", 4, false, false, "reverse"},
      {"exactly at weapon range", 6, true, false, "none"},
      {"between the ranges", 10, true, false, "forward"},
      {"exactly at move range", 15, true, false, "none"},
      {"beyond move range", 20, true, false, "none"},
  };
  for (const RangeCase& c : cases) {
    weapon->Stop();
    cooldown->currentCooldown = c.weaponReady ? 0 : 50;
    At(c.distance);
    EXPECT_EQ(Step(), c.command) << c.name;
    EXPECT_EQ(!uses.empty(), c.fires) << c.name;
  }
}

TEST_F(Brains, AWalkerJumpsAHoleItCanClearAndWaitsAtTheEdgeOfOneItCannot) {
  auto* body = AddBody(enemy->object());
  auto* brain = enemy->object().AddComponent<EnemyBasicAI>();
  brain->weaponRange = 2;
  brain->moveRange = 40;
  brain->movement = movement;
  const struct {
    const char* name;
    float holeFrom, holeTo;  // the hole between the hero (at 0) and the enemy
    bool jumps;
  } cases[] = {
      {"a 3-unit hole", 5, 8, true},
      {"a 12-unit hole", -4, 8.5f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (SceneObject* g : grounds) world.Destroy(g);
    grounds.clear();
    Ground(-50, c.holeFrom);
    Ground(c.holeTo, 50);
    body->SetVelocity({0, 0});
    brain->gaps.sinceHop = 1e9f;
    At(20);
    Frames(2);
    EXPECT_EQ(Step(), "forward") << "solid ground ahead: it walks";
    At(c.holeTo + 0.3f);  // at the hole's edge, facing the hero across it
    const std::string command = Step();
    if (c.jumps) {
      EXPECT_EQ(command, "forward");
      EXPECT_LT(brain->gaps.sinceHop, 0.1f) << "it jumps";
      Frames(1);
      EXPECT_LT(body->velocity().x, 0) << "toward the hero";
      EXPECT_GT(body->velocity().y, 0);
    } else {
      EXPECT_EQ(command, "none") << "it does not walk into a hole it cannot clear";
      EXPECT_GT(brain->gaps.sinceHop, 1e8f) << "and does not jump";
    }
  }
}

// A walker that keeps still looks at the same ground frame after frame; whatever changes there
// (shapes made or freed, a body moved into the way, a sensor made solid) must reach its next look.
TEST_F(Brains, AWalkerStandingStillSeesTheGroundAheadChange) {
  AddBody(enemy->object());  // weightless and never pushed (no walking force): the feet stay put
  auto* brain = enemy->object().AddComponent<EnemyBasicAI>();
  brain->weaponRange = 2;
  brain->moveRange = 40;
  brain->movement = movement;
  const int ground = ProjectSettings::Current().LayerIndex("Ground");
  // A static sensor on the ground's layer over the hole, just ahead of the edge.
  auto sensorInHole = [&] {
    SceneObject* s = world.CreateObject("Sensor");
    s->layer = ground;
    s->SetPosition({7.8f, -0.5f, 0});
    auto* box = s->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    return box;
  };
  BoxCollider2D* sensor = nullptr;
  const struct {
    const char* name;
    float holeFrom, holeTo;  // a wide hole between the hero (at 0) and the enemy, or none
    bool withSensor;
    const char* before;
    std::function<void()> change;
    bool atOnce;  // the brain looks again in the same frame, before a physics step rebuilds anything
    const char* after;
  } cases[] = {
      {"a block laid across the hole", -4, 8.5f, false, "none", [&] { Ground(-4, 8.5f); }, false, "forward"},
      {"a moving body pushed into the hole", -4, 8.5f, false, "none",
       [&] {
         SceneObject* crate = world.CreateObject("Crate");
         crate->layer = ground;
         crate->SetPosition({7.8f, -0.5f, 0});
         AddBody(*crate);
       },
       false, "forward"},
      {"a sensor in the hole made solid", -4, 8.5f, true, "none", [&] { sensor->SetTrigger(false); }, true, "forward"},
      {"the block ahead taken away", 8.5f, 8.5f, false, "forward", [&] { world.Destroy(grounds.front()); }, false,
       "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (SceneObject* g : grounds) world.Destroy(g);
    grounds.clear();
    for (SceneObject* r : world.roots())
      if (r->name == "Crate" || r->name == "Sensor") world.Destroy(r);
    Ground(-50, c.holeFrom);
    Ground(c.holeTo, 50);
    sensor = c.withSensor ? sensorInHole() : nullptr;
    // 0.3 past the far edge of the hole, facing the hero across it, a hair over the ground so
    // that nothing pushes it
    enemy->object().SetPosition({8.8f, 0.55f, 0});
    Frames(2);
    EXPECT_EQ(Step(), c.before);
    EXPECT_EQ(Step(), c.before) << "the same again while nothing changes";
    c.change();
    if (c.atOnce) {
      brain->Frame();
      EXPECT_EQ(Command(), c.after);
      continue;
    }
    Frames(1);  // what is destroyed goes at the end of the frame
    EXPECT_EQ(Step(), c.after);
  }
}

TEST_F(Brains, NoBrainMovesOrAttacksWhileTheRunIsPausedAndDeadOnesStop) {
  auto* basic = enemy->object().AddComponent<EnemyBasicAI>();
  basic->weaponRange = 6;
  basic->moveRange = 15;
  basic->movement = movement;
  basic->weapon = AddSkill("Rifle");
  auto* rex = enemy->object().AddComponent<EnemyRexAI>();
  rex->attackRange = 3;
  rex->moveRange = 15;
  rex->movement = movement;
  rex->secondaryAttack = AddSkill("Tail");
  hero->object().name = "Player";
  auto* mech = enemy->object().AddComponent<EnemyMechAI>();
  mech->moveRange = 15;
  mech->attackRange = 8;
  mech->attackRangeLong = 12;
  mech->canAct = true;
  mech->movement = movement;
  mech->longAttack = AddSkill("Missiles");
  At(4);
  master->gamePaused = true;
  EXPECT_EQ(Step(), "none");
  EXPECT_TRUE(uses.empty());
  master->gamePaused = false;
  EXPECT_NE(Step(), "none");
  EXPECT_FALSE(uses.empty());
  enemy->Die();
  EXPECT_FALSE(basic->IsEnabled());
  EXPECT_FALSE(rex->IsEnabled());
  EXPECT_FALSE(mech->IsEnabled());
}

TEST_F(Brains, ABrainWithoutATargetIdles) {
  master->playerCharacter.Reset();
  auto* brain = enemy->object().AddComponent<EnemyBasicAI>();
  brain->weaponRange = 6;
  brain->moveRange = 15;
  brain->movement = movement;
  At(4);
  EXPECT_EQ(Step(), "none");
}

class MechBrain : public Brains {
 protected:
  void SetUp() override {
    Brains::SetUp();
    ultimate = AddSkill("Laser");
    primary = AddSkill("Stomp");
    secondary = AddSkill("Cannon");
    longAttack = AddSkill("Missiles");
    brain = enemy->object().AddComponent<EnemyMechAI>();
    brain->moveRange = 20;
    brain->reverseRange = 4;
    brain->attackRange = 6;
    brain->attackRangeLong = 12;
    brain->movement = movement;
    brain->ultimate = ultimate;
    brain->primary = primary;
    brain->secondary = secondary;
    brain->longAttack = longAttack;
    brain->canAct = true;
  }
  Skill *ultimate = nullptr, *primary = nullptr, *secondary = nullptr, *longAttack = nullptr;
  EnemyMechAI* brain = nullptr;
};

TEST_F(MechBrain, TheLongAttackTakesPrecedenceAndOnlyOneSkillStartsAtATime) {
  At(5);  // in range of both
  Step();
  EXPECT_EQ(uses, std::vector<std::string>{"Missiles"});
  EXPECT_FALSE(brain->canAct);
  // The missiles complete on the next frame; then the close skills in their order.
  longAttack->Stop();
  longAttack->conditions.clear();
  auto* cd = longAttack->object().AddComponent<ConditionCooldown>();
  cd->cooldown = 100;
  cd->currentCooldown = 100;
  longAttack->conditions = {cd};
  EXPECT_TRUE(brain->canAct);
  Step();
  EXPECT_EQ(uses, std::vector<std::string>{"Laser"});
  ultimate->Stop();
  ultimate->conditions = {cd};
  Step();
  EXPECT_EQ(uses, std::vector<std::string>{"Stomp"});
}

TEST_F(MechBrain, AMechThatMayNotActWaitsForACompletion) {
  brain->canAct = false;
  At(5);
  for (int i = 0; i < 30; ++i) {
    Step();
    EXPECT_TRUE(uses.empty());
  }
  secondary->Use();  // used from elsewhere; its completion frees the mech
  uses.clear();
  Frames(3);
  ASSERT_FALSE(uses.empty());
  EXPECT_EQ(uses.front(), "Missiles");
}

TEST_F(MechBrain, BackingOffWinsOverAdvancingAndTheRangesAreStrict) {
  brain->canAct = false;
  brain->reverseRange = 8;  // overlaps the advance zone beyond 6
  At(7);
  EXPECT_EQ(Step(), "reverse");
  At(6);
  EXPECT_EQ(Step(), "reverse");
  At(9);
  EXPECT_EQ(Step(), "forward");
  At(20);
  EXPECT_EQ(Step(), "none");
  // The target is found by name, not through the run master.
  EXPECT_EQ(brain->primaryTarget.Get(), hero);
}

class RexBrain : public Brains {
 protected:
  void SetUp() override {
    Brains::SetUp();
    bite = AddSkill("Bite");
    tail = AddSkill("Tail");
    hop = AddSkill("Hop");
    brain = enemy->object().AddComponent<EnemyRexAI>();
    brain->attackRange = 3;
    brain->dodgeRange = 2;
    brain->moveRange = 15;
    brain->movement = movement;
    brain->primaryAttack = bite;
    brain->secondaryAttack = tail;
    brain->dodgeSkill = hop;
    tailCooldown = tail->object().AddComponent<ConditionCooldown>();
    tailCooldown->cooldown = 100;
    tail->conditions = {tailCooldown};
  }
  Skill *bite = nullptr, *tail = nullptr, *hop = nullptr;
  ConditionCooldown* tailCooldown = nullptr;
  EnemyRexAI* brain = nullptr;
};

TEST_F(RexBrain, TheSecondaryComesAtAnyDistanceWhenFreeAndThePrimaryFirstInRange) {
  At(12);
  EXPECT_EQ(Step(), "forward");
  EXPECT_EQ(uses, std::vector<std::string>{"Tail"});
  EXPECT_TRUE(Field(*brain, "isPerformingAction").get<bool>());
  // Busy until the tail completes: nothing else starts, it still advances.
  EXPECT_EQ(Step(), "forward");
  EXPECT_TRUE(uses.empty());
  Frames(2);
  EXPECT_FALSE(Field(*brain, "isPerformingAction").get<bool>());
  At(1);  // in range of bite and hop, tail cooling down
  Step();
  EXPECT_EQ(uses, std::vector<std::string>{"Bite"});
}

TEST_F(RexBrain, ASkillThatRefusesToStartLeavesTheRexFree) {
  tailCooldown->currentCooldown = 0;
  auto* biteCooldown = bite->object().AddComponent<ConditionCooldown>();
  biteCooldown->cooldown = 100;
  biteCooldown->currentCooldown = 100;
  bite->conditions = {biteCooldown};
  At(2.5f);  // bite in range but cooling down, hop out of range: the tail goes
  Step();
  EXPECT_EQ(uses, std::vector<std::string>{"Tail"});
  EXPECT_EQ(Command(), "none");  // not beyond attack range
}

class Flipping : public WorldTest {
 protected:
  UnitBase* Body(const std::string& name, Affinity side, Vec2 at) { return MakeUnit(name, 10, side, at, true); }
  /// A collider on a new child of `parent`, `dx` to its right.
  SceneObject* Shape(SceneObject& parent, const std::string& name, float dx, bool trigger = false) {
    SceneObject* o = world.CreateObject(name, &parent);
    o->SetLocalPosition({dx, 0, 0});
    auto* c = o->AddComponent<CircleCollider2D>();
    c->radius = 0.3f;
    c->isTrigger = trigger;
    return o;
  }
  /// An enemy guard at the origin that looks for the hero side within 2 units at every frame and
  /// never turns on its own, so each frame's search can be set against a sweep.
  FlipToNearestTarget* SearchingGuard() {
    UnitBase* self = MakeUnit("Guard", 10, Affinity::Enemy, {0, 0});
    auto* flip = self->object().AddComponent<FlipToNearestTarget>();
    flip->targetAffinity = Affinity::Player;
    flip->flipCooldown = 100;
    flip->retargetCooldown = 0;
    flip->flipRange = 2;
    return flip;
  }
  /// The rule itself, by a sweep of every collider in the circle: the nearest unit of the side
  /// among the colliders' nearest units, the first met (by collider order) on a tie.
  static SceneObject* Sweep(Vec2 at, float range, Affinity side) {
    std::vector<UnitBase*> seen;
    UnitBase* nearest = nullptr;
    float best = 0;
    for (Collider2D* c : Physics2D::OverlapCircle(at, range)) {
      UnitBase* u = c->object().GetComponentInParent<UnitBase>();
      if (!u || u->affinity != side || std::find(seen.begin(), seen.end(), u) != seen.end()) continue;
      seen.push_back(u);
      const float d = Vec2::Distance(u->object().position().xy(), at);
      if (!nearest || d < best) {
        nearest = u;
        best = d;
      }
    }
    return nearest ? &nearest->object() : nullptr;
  }
};

TEST_F(Flipping, TurnsAtOnceThenWaitsItsCooldown) {
  UnitBase* self = Body("Guard", Affinity::Enemy, {0, 0});
  self->isFacingRight = false;
  UnitBase* hero = Body("Hero", Affinity::Player, {5, 0});
  auto* flip = self->object().AddComponent<FlipToNearestTarget>();
  flip->flipRange = 10;
  flip->targetAffinity = Affinity::Player;
  flip->flipCooldown = 1;
  flip->retargetCooldown = 0.2f;
  Frames(3);
  EXPECT_TRUE(self->isFacingRight);
  EXPECT_GT(self->object().localScale().x, 0);
  EXPECT_EQ(flip->flipTarget.Get(), &hero->object());
  hero->object().SetPosition({-5, 0, 0});
  RunSeconds(0.5f);
  EXPECT_TRUE(self->isFacingRight);  // still cooling down
  RunSeconds(0.6f);
  EXPECT_FALSE(self->isFacingRight);
}

TEST_F(Flipping, TheNearestUnitOfTheSideWinsAndWithNobodyInRangeTheOldTargetStays) {
  UnitBase* self = Body("Guard", Affinity::Enemy, {0, 0});
  UnitBase* far = Body("Far", Affinity::Player, {8, 0});
  UnitBase* near = Body("Near", Affinity::Player, {-3, 0});
  Body("Friend", Affinity::Enemy, {1, 0});
  auto* flip = self->object().AddComponent<FlipToNearestTarget>();
  flip->flipRange = 10;
  flip->targetAffinity = Affinity::Player;
  flip->retargetCooldown = 0.1f;
  Frames(3);
  EXPECT_EQ(flip->flipTarget.Get(), &near->object());
  near->object().SetPosition({50, 0, 0});
  far->object().SetPosition({60, 0, 0});
  RunSeconds(0.5f);
  EXPECT_EQ(flip->flipTarget.Get(), &near->object());  // nobody in range: keeps facing it
  EXPECT_TRUE(self->isFacingRight);
}

// The search looks only at the units of the wanted side; it must still pick what a sweep of
// every collider in the circle picks, wherever the colliders sit in the hierarchies.
TEST_F(Flipping, FindsWhatASweepOfEveryColliderInTheCircleFinds) {
  // Enemies all over, which the search must look past.
  for (int i = 0; i < 40; ++i) Body("Enemy" + std::to_string(i), Affinity::Enemy, {Random::Range(-20.0f, 20.0f), Random::Range(-3.0f, 3.0f)});
  // Heroes whose shapes are on their own body, only on a child hitbox, or on a child unit of
  // the other side (which is not theirs); an enemy with a hero-side child unit.
  Body("Plain", Affinity::Player, {6, 0});
  UnitBase* hitbox = MakeUnit("Hitbox", 10, Affinity::Player, {-4, 1});
  Shape(hitbox->object(), "Box", 1.5f, true);
  UnitBase* carrier = Body("Carrier", Affinity::Player, {2, -2});
  MakeUnit("Rider", 10, Affinity::Enemy, {2, -1.5f}, true, &carrier->object());
  UnitBase* mount = Body("Mount", Affinity::Enemy, {-9, 0});
  MakeUnit("Passenger", 10, Affinity::Player, {-9.5f, 0.5f}, false, &mount->object());
  Shape(*mount->object().children().back(), "Seat", 0);
  // Heroes with nothing the circle can meet: a shape only on an inactive child, a disabled one.
  UnitBase* hidden = MakeUnit("Hidden", 10, Affinity::Player, {0.5f, 0});
  Shape(hidden->object(), "Cloak", 0)->SetActive(false);
  UnitBase* off = MakeUnit("Off", 10, Affinity::Player, {-0.5f, 0});
  Shape(off->object(), "Shell", 0)->GetComponent<CircleCollider2D>()->SetEnabled(false);
  // Two heroes equally far from x = 12: the one whose collider came first wins, though its unit
  // came second.
  UnitBase* early = MakeUnit("EarlyUnit", 10, Affinity::Player, {10, 0});
  UnitBase* late = MakeUnit("LateUnit", 10, Affinity::Player, {14, 0});
  Shape(late->object(), "LateShape", 0);
  Shape(early->object(), "EarlyShape", 0);
  // One that goes this frame.
  UnitBase* going = Body("Going", Affinity::Player, {-1, 0.2f});

  UnitBase* self = MakeUnit("Guard", 10, Affinity::Enemy, {0, 0});
  auto* flip = self->object().AddComponent<FlipToNearestTarget>();
  flip->targetAffinity = Affinity::Player;
  flip->flipCooldown = 100;
  flip->retargetCooldown = 0;
  world.Destroy(&going->object());

  struct Probe {
    Vec2 at;
    float range;
  };
  const Probe probes[] = {
      {{0, 0}, 2},      // only the hidden, the disabled and the going hero: nobody
      {{0, 0}, 5},      {{0, 0}, 40}, {{5, 0}, 2},
      {{12, 0}, 3},     // the tie
      {{-9.5f, 1}, 1},  // the hero riding an enemy
      {{-2.5f, 1}, 1},  // only the hitbox
      {{2, -0.4f}, 0.7f},  // only the enemy rider's shape: not its hero's
      {{-15, 0}, 4},    {{30, 0}, 5}};
  for (const Probe& p : probes) {
    SCOPED_TRACE("at " + std::to_string(p.at.x) + "," + std::to_string(p.at.y) + " range " + std::to_string(p.range));
    self->object().SetPosition({p.at.x, p.at.y, 0});
    flip->flipRange = p.range;
    flip->flipTarget = nullptr;
    SceneObject* expected = Sweep(p.at, p.range, Affinity::Player);
    Frames(1);
    EXPECT_EQ(flip->flipTarget.Get(), expected) << (expected ? expected->name : "none");
  }
}

// A unit out of everyone's reach searches again every frame; what it knows of where the other
// side's shapes are must follow them as they walk, jump, shrink, grow and go dark.
TEST_F(Flipping, KeepsFindingWhatASweepFindsAsTheHeroesShapesMove) {
  FlipToNearestTarget* flip = SearchingGuard();
  UnitBase* runner = Body("Runner", Affinity::Player, {-6, 0.5f});
  runner->object().GetComponent<Rigidbody2D>()->SetVelocity({6, 0});  // through the circle and out
  UnitBase* post = MakeUnit("Post", 10, Affinity::Player, {9, 0});  // a shape with no body: static
  Shape(post->object(), "Pole", 0);
  UnitBase* blinker = Body("Blinker", Affinity::Player, {0, 4});
  auto* blinkerBox = blinker->object().GetComponent<BoxCollider2D>();
  const std::map<int, std::function<void()>> changes = {
      {4, [&] { post->object().SetPosition({1.5f, 0, 0}); }},
      {8, [&] { post->object().SetPosition({9, 0, 0}); }},
      {12, [&] { blinkerBox->size = {1, 6}; }},  // its box now reaches down into the circle
      {16, [&] { blinkerBox->SetEnabled(false); }},
      {20, [&] { blinkerBox->SetEnabled(true); }},
      {24, [&] { blinker->object().SetPosition({0, 8, 0}); }},
  };
  std::set<std::string> found;
  for (int frame = 0; frame < 150; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    if (auto it = changes.find(frame); it != changes.end()) {
      it->second();
      // A search at once, before any step: a shape rebuilt or enabled is already where it shows.
      flip->flipTarget = nullptr;
      flip->Frame();
      SceneObject* now = Sweep({0, 0}, flip->flipRange, Affinity::Player);
      ASSERT_EQ(flip->flipTarget.Get(), now) << "at once: " << (now ? now->name : "none");
    }
    flip->flipTarget = nullptr;
    Frames(1);
    // Nothing moves after the frame's steps, so a sweep now sees what the search saw.
    SceneObject* expected = Sweep({0, 0}, flip->flipRange, Affinity::Player);
    ASSERT_EQ(flip->flipTarget.Get(), expected) << (expected ? expected->name : "none");
    if (expected) found.insert(expected->name);
  }
  EXPECT_EQ(found, (std::set<std::string>{"Blinker", "Post", "Runner"})) << "each came into reach";
}

// The units' colliders are gathered once and kept; every change to a unit's tree must show
// at the next search, as a sweep would see it.
TEST_F(Flipping, KeepsFindingWhatASweepFindsAsTheUnitsTreesChange) {
  FlipToNearestTarget* flip = SearchingGuard();
  UnitBase* bare = MakeUnit("Bare", 10, Affinity::Player, {1, 0});  // no shape yet
  UnitBase* far = Body("Far", Affinity::Player, {1.8f, 0});
  // A hero-side mount out of reach carrying an enemy rider whose seat is in reach.
  UnitBase* mount = Body("Mount", Affinity::Player, {-5, 0});
  UnitBase* rider = MakeUnit("Rider", 10, Affinity::Enemy, {-1.2f, 0}, false, &mount->object());
  SceneObject* seat = Shape(rider->object(), "Seat", 0);
  UnitBase* other = Body("Other", Affinity::Enemy, {-8, 0});
  auto check = [&](const char* step, const char* want) {
    flip->flipTarget = nullptr;
    SceneObject* expected = Sweep({0, 0}, flip->flipRange, Affinity::Player);
    ASSERT_EQ(expected ? expected->name : "none", want) << step << ": the sweep";
    Frames(1);
    EXPECT_EQ(flip->flipTarget.Get(), expected) << step;
  };
  check("at first", "Far");
  Shape(bare->object(), "Grown", 0);
  check("a shape grown on the nearer hero", "Bare");
  world.Destroy(&bare->object());
  check("the nearer hero marked for destruction", "Far");
  world.Destroy(&far->object());
  Frames(1);
  check("both freed; the seat is the rider's", "none");
  world.Destroy(rider);
  check("the rider marked for destruction: its seat is the mount's", "Mount");
  Frames(1);
  check("the rider freed", "Mount");
  seat->SetParent(&other->object());
  check("the seat moved to an enemy", "none");
  seat->SetParent(&mount->object());
  check("and back to the mount", "Mount");
  mount->affinity = Affinity::Enemy;
  check("the mount changes side", "none");
  other->affinity = Affinity::Player;
  seat->SetParent(&other->object());
  check("the seat's new owner changes side too", "Other");
}

}  // namespace
}  // namespace tc::test
