// Beams, aimed guns, area blasts and suction: the beam stops at the first collider on its layers
// and burns it once per physics step; the gun fires at its own cooldown's rate; a blast harms each
// enemy once for the life of its packet; suction pulls with a force that grows with distance.
#include "engine/render/line_renderer.h"
#include "game/projectiles/action_aoe_damage.h"
#include "game/skills/action_laser.h"
#include "game/skills/action_suck.h"
#include "game/skills/condition_cooldown.h"
#include "game/skills/skill.h"
#include "tests/game/modifiers/modifier_fixture.h"

namespace tc::test {

/// Counts physics steps (made before the actions, so it counts the steps they see).
class StepCounter : public Component {
  TC_COMPONENT(StepCounter, Component)
  int steps = 0;
  template <class D>
  static void Describe(D&) {}
  void PhysicsStep() override { ++steps; }
};
TC_REGISTER_COMPONENT(StepCounter);

/// An action that counts its executions and completes at once.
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

namespace {

class Ranged : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    counter = world.CreateObject("Counter")->AddComponent<StepCounter>();
    hero = MakeUnit("Hero", 500, Affinity::Player);
  }
  /// A beam on the hero pointing right along x, stopped by Ground and Enemy.
  ActionLaser* MakeLaser() {
    SceneObject* o = world.CreateObject("Beam", &hero->object());
    auto* line = o->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->SetEnabled(false);
    auto* laser = o->AddComponent<ActionLaser>();
    laser->line = line;
    laser->hitLayers = {"Ground", "Enemy"};
    laser->damage.damage = 1;
    return laser;
  }
  /// A box unit whose left face is `face` units right of the origin.
  UnitBase* Enemy(float face, Affinity side = Affinity::Enemy) {
    UnitBase* u = MakeUnit("Enemy", 1000, side, {face + 0.5f, 0}, true);
    u->object().layer = 3;  // "Enemy"
    return u;
  }

  StepCounter* counter = nullptr;
  UnitBase* hero = nullptr;
};

TEST_F(Ranged, ABeamWithNothingInRangeIsDrawnFullLengthAndHarmsNobody) {
  ActionLaser* laser = MakeLaser();
  UnitBase* far = Enemy(12);
  Frames(1);
  laser->Execute();
  EXPECT_TRUE(laser->line->IsEnabled());
  RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(laser->beamLength, 10);
  EXPECT_FLOAT_EQ(laser->line->GetPosition(1).x, 10);
  EXPECT_FLOAT_EQ(far->hp, 1000);
}

TEST_F(Ranged, ABeamStopsAtTheFirstColliderAndBurnsItOncePerPhysicsStep) {
  ActionLaser* laser = MakeLaser();
  UnitBase* near = Enemy(4);
  UnitBase* behind = Enemy(6);
  Frames(1);
  laser->Execute();
  const int before = counter->steps;
  Frames(60);
  const int steps = counter->steps - before;
  ASSERT_GT(steps, 40);
  EXPECT_EQ(laser->burns, steps);
  EXPECT_FLOAT_EQ(near->hp, 1000 - steps);
  EXPECT_FLOAT_EQ(behind->hp, 1000);
  EXPECT_NEAR(laser->beamLength, 4, 0.02f);
  EXPECT_NEAR(laser->line->GetPosition(1).x, 4, 0.02f);

  // Off: no more burns, the line is hidden.
  laser->Complete();
  Frames(10);
  EXPECT_FLOAT_EQ(near->hp, 1000 - steps);
  EXPECT_FALSE(laser->line->IsEnabled());
}

TEST_F(Ranged, AWallOrAnAllyInFrontShieldsWhatIsBehind) {
  ActionLaser* laser = MakeLaser();
  SceneObject* wall = world.CreateObject("Wall");
  wall->layer = 1;  // "Ground"
  wall->SetPosition({3, 0, 0});
  wall->AddComponent<BoxCollider2D>()->size = {0.5f, 4};
  UnitBase* enemy = Enemy(5);
  Frames(1);
  laser->Execute();
  RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(enemy->hp, 1000);
  EXPECT_NEAR(laser->beamLength, 2.75f, 0.02f);

  world.Destroy(wall);
  UnitBase* ally = Enemy(2, Affinity::Player);
  RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(enemy->hp, 1000);
  EXPECT_FLOAT_EQ(ally->hp, 1000) << "its own side blocks the beam unharmed";
}

TEST_F(Ranged, WeaponAnglesClampAndTurnAtTheirSpeed) {
  struct Case {
    float value, target;
  };
  const Case cases[] = {{200, 180}, {300, 0}, {-5, 0}, {120, 120}, {270, 180}, {0, 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(WeaponAngleTarget(c.value), c.target) << c.value;

  ActionLaser* laser = MakeLaser();
  laser->lerpSpeed = 60;
  laser->aimTransform = &laser->object();
  Frames(1);
  laser->Execute();
  laser->SetWeaponAngle(120);
  RunSeconds(1);  // from 0: 60 degrees a second, still on its way
  EXPECT_NEAR(laser->GetWeaponAngle(), 60, 1.5f);
  RunSeconds(2);
  EXPECT_NEAR(laser->GetWeaponAngle(), 120, 1.01f) << "settles within a step of the target";
  EXPECT_NEAR(laser->object().localRotation(), 90 - laser->GetWeaponAngle(), 1e-3f);
}

TEST_F(Ranged, AnAimedGunFiresAtItsWeaponsCooldownWhileOn) {
  SceneObject* gunObject = world.CreateObject("Gun", &hero->object());
  auto* shot = world.CreateObject("Shot", gunObject)->AddComponent<Skill>();
  auto* count = shot->object().AddComponent<CountingAction>();
  shot->actions.emplace_back(count);
  auto* cooldown = shot->object().AddComponent<ConditionCooldown>();
  cooldown->cooldown = 0.5f;
  shot->conditions.emplace_back(cooldown);
  auto* gun = gunObject->AddComponent<ActionAimedGun>();
  gun->weapon = shot;
  Frames(1);
  gun->Execute();
  RunSeconds(0.99f);
  EXPECT_EQ(count->executes, 2);
  gun->Complete();
  RunSeconds(1);
  EXPECT_EQ(count->executes, 2);
}

TEST_F(Ranged, ABlastHarmsEachEnemyInRangeOnceForTheLifeOfItsPacket) {
  auto* blast = world.CreateObject("Blast", &hero->object())->AddComponent<ActionAoeDamage>();
  blast->explosionRadius = 3;
  blast->damage.damage = 30;
  std::vector<UnitBase*> enemies = {MakeUnit("E1", 100, Affinity::Enemy, {1, 0}, true),
                                    MakeUnit("E2", 100, Affinity::Enemy, {-2, 0}, true),
                                    MakeUnit("E3", 100, Affinity::Enemy, {0, 2}, true)};
  UnitBase* ally = MakeUnit("Ally", 100, Affinity::Player, {1, 1}, true);
  UnitBase* wall = MakeUnit("Wall", 100, Affinity::Enemy, {-1, -1});
  wall->object().AddComponent<BoxCollider2D>();  // static: no body
  UnitBase* outside = MakeUnit("Outside", 100, Affinity::Enemy, {6, 0}, true);
  int completions = 0;
  blast->OnComplete.Add([&] { ++completions; });
  Frames(1);
  blast->Execute();
  EXPECT_EQ(completions, 1);
  for (UnitBase* e : enemies) EXPECT_FLOAT_EQ(e->hp, 70) << e->unitName;
  EXPECT_FLOAT_EQ(ally->hp, 100);
  EXPECT_FLOAT_EQ(wall->hp, 100);
  EXPECT_FLOAT_EQ(outside->hp, 100);
  blast->Execute();
  for (UnitBase* e : enemies) EXPECT_FLOAT_EQ(e->hp, 70) << "the packet is never reset";
  EXPECT_EQ(completions, 2);
}

TEST_F(Ranged, SuctionPullsHarderFurtherAwayAndHarmsOncePerUse) {
  SceneObject* o = world.CreateObject("Suck", &hero->object());
  auto* area = o->AddComponent<BoxCollider2D>();
  area->isTrigger = true;
  area->SetEnabled(false);
  auto* suck = o->AddComponent<ActionSuck>();
  suck->suckCollider = area;
  suck->suckPower = 5;
  suck->suckDuration = 1;
  suck->damage.damage = 10;
  UnitBase* victim = MakeUnit("Victim", 100, Affinity::Enemy, {2, 0}, true);
  Frames(1);
  Collider2D& c = *victim->GetComponent<Collider2D>();
  suck->TriggerStay(c);
  EXPECT_FLOAT_EQ(victim->hp, 100) << "nothing before the suction starts";
  suck->Execute();
  EXPECT_TRUE(area->IsEnabled());
  suck->TriggerStay(c);
  suck->TriggerStay(c);
  EXPECT_FLOAT_EQ(victim->hp, 90);
  // Two pulls of 10 towards the action wait for the next step: 20 N on 1 kg for 0.02 s.
  const int before = counter->steps;
  while (counter->steps == before) Frames(1);
  EXPECT_NEAR(victim->GetComponent<Rigidbody2D>()->velocity().x, -0.4f, 1e-3f);
  RunSeconds(1.1f);
  EXPECT_FALSE(suck->isActive);
  EXPECT_FALSE(area->IsEnabled());
  suck->Execute();
  suck->TriggerStay(c);
  EXPECT_FLOAT_EQ(victim->hp, 80) << "a new suction harms again";
}

}  // namespace
}  // namespace tc::test
