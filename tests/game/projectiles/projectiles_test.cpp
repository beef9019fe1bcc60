// Projectiles and launchers: penetration counted on landed hits, timed removal, area blasts,
// homing, bombs, volleys with direction references, spread and the launch bonuses.
#include <cmath>

#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/render/particle_system.h"
#include "game/modifiers/object_remover.h"
#include "game/projectiles/action_launch_multiple_projectile.h"
#include "game/projectiles/action_launch_projectile.h"
#include "game/projectiles/bullet.h"
#include "game/projectiles/bullet_area.h"
#include "game/projectiles/bullet_explode_on_death.h"
#include "game/projectiles/bullet_homing.h"
#include "game/projectiles/explosion_adjust.h"
#include "tests/game/modifiers/modifier_fixture.h"

namespace tc::test {

/// Stands in for an expanding ring effect: all ExplosionAdjust needs is a described maxSize.
class RingProbe : public Component {
  TC_COMPONENT(RingProbe, Component)
  float maxSize = 3;
  template <class D>
  static void Describe(D& d) {
    d.Field("maxSize", &RingProbe::maxSize);
  }
};
TC_REGISTER_COMPONENT(RingProbe);

namespace {

class Projectiles : public WorldTest {
 protected:
  /// A projectile object with a weightless body, a trigger circle and a remover.
  template <class B = Bullet>
  B* MakeProjectile(const std::string& name = "Shot", Vec2 at = {}) {
    SceneObject* o = world.CreateObject(name);
    o->SetPosition({at.x, at.y, 0});
    auto* body = o->AddComponent<Rigidbody2D>();
    body->gravityScale = 0;
    auto* c = o->AddComponent<CircleCollider2D>();
    c->radius = 0.1f;
    c->isTrigger = true;
    o->AddComponent<ObjectRemover>();
    B* b = o->AddComponent<B>();
    b->affinity = Affinity::Player;
    b->damage.damage = 10;
    return b;
  }
  bool Gone(const Component* c) const { return c->object().IsMarkedForDestroy(); }
};

// ---- Bullet ----

TEST_F(Projectiles, PenetrationCountsOnlyLandedHits) {
  Bullet* b = MakeProjectile();
  b->penetration = 2;
  b->hitEffect = Template(R"({"name": "Hit"})");
  b->weakHitEffect = Template(R"({"name": "Weak"})");
  UnitBase* a = MakeUnit("A", 100);
  UnitBase* armoured = MakeUnit("Armoured", 100);
  armoured->armor = 10;
  UnitBase* dead = MakeUnit("Dead", 100);
  dead->Die();
  UnitBase* shielded = MakeUnit("Shielded", 100);
  shielded->isInvulnerable = true;
  UnitBase* ally = MakeUnit("Ally", 100, Affinity::Player);
  UnitBase* c = MakeUnit("C", 100);
  Frames(1);

  b->TriggerHit(*a);
  b->TriggerHit(*a);         // already hit by this packet
  b->TriggerHit(*dead);      // dead
  b->TriggerHit(*shielded);  // protected
  b->TriggerHit(*ally);      // same side
  EXPECT_EQ(b->penetration, 1);
  b->TriggerHit(*armoured);  // lands, takes nothing: still a landed hit
  EXPECT_EQ(b->penetration, 0);
  EXPECT_FALSE(Gone(b));
  EXPECT_EQ(CountRoots("Hit"), 1);
  EXPECT_EQ(CountRoots("Weak"), 1);
  b->TriggerHit(*c);
  EXPECT_TRUE(Gone(b));
  EXPECT_FLOAT_EQ(a->hp, 90);
  EXPECT_FLOAT_EQ(c->hp, 90);
  EXPECT_FLOAT_EQ(ally->hp, 100);
}

TEST_F(Projectiles, RemovalAfterTheFirstLandedHitWaitsItsDelayHittingMeanwhile) {
  Bullet* b = MakeProjectile();
  b->penetration = 5;
  b->destroyAfterFirstHit = true;
  b->destroyAfterFirstHitDelay = 0.2f;
  UnitBase* a = MakeUnit("A", 100);
  UnitBase* c = MakeUnit("C", 100);
  Frames(1);
  b->TriggerHit(*a);
  RunSeconds(0.1f);
  EXPECT_FALSE(Gone(b));
  b->TriggerHit(*c);
  EXPECT_FLOAT_EQ(c->hp, 90);
  RunSeconds(0.12f);
  EXPECT_EQ(CountRoots("Shot"), 0);
}

TEST_F(Projectiles, ContactsReachTheUnitOfTheBodyOnlyAndEffectsCanAppearAtTheTarget) {
  Bullet* b = MakeProjectile("Shot", {0, 0});
  b->spawnHitEffectOnSelf = false;
  b->hitEffect = Template(R"({"name": "Hit"})");
  UnitBase* target = MakeUnit("Target", 100, Affinity::Enemy, {3, 0}, true);
  SceneObject* wall = world.CreateObject("Wall");
  wall->SetPosition({-3, 0, 0});
  auto* wallCollider = wall->AddComponent<BoxCollider2D>();
  Frames(1);
  b->TriggerEnter(*wallCollider);  // not a unit: nothing
  EXPECT_FALSE(Gone(b));
  b->GetComponent<Rigidbody2D>()->SetVelocity({20, 0});
  Frames(20);
  EXPECT_FLOAT_EQ(target->hp, 90);
  SceneObject* hit = FindRoot("Hit");
  ASSERT_NE(hit, nullptr);
  EXPECT_NEAR(hit->position().x, 3, 1e-3);
}

TEST_F(Projectiles, LaunchSetsTimersAndAPeriodicRefreshLetsUnitsBeHitAgain) {
  Bullet* b = MakeProjectile();
  b->launchForce = {4, 0};
  b->destroyAfterLaunch = true;
  b->destroyAfterLaunchTime = 1;
  b->autoRefreshDamage = true;
  b->autoRefreshTime = 0.3f;
  b->penetration = 10;
  UnitBase* a = MakeUnit("A", 100);
  Frames(1);
  b->Launch();
  Frames(3);
  EXPECT_NEAR(b->GetComponent<Rigidbody2D>()->velocity().x, 4, 1e-3);
  b->TriggerHit(*a);
  b->TriggerHit(*a);
  EXPECT_FLOAT_EQ(a->hp, 90);
  RunSeconds(0.35f);
  b->TriggerHit(*a);
  EXPECT_FLOAT_EQ(a->hp, 80);
  RunSeconds(0.7f);
  EXPECT_EQ(CountRoots("Shot"), 0);
}

TEST_F(Projectiles, PulsingSwellsBetweenItsBoundsAndAutoRotateFollowsTheVelocity) {
  Bullet* b = MakeProjectile();
  b->pulsing = true;
  b->autoRotate = true;
  b->launchForce = {0, 3};
  Frames(1);
  b->Launch();
  float low = 10, high = 0;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    low = std::min(low, b->object().localScale().y);
    high = std::max(high, b->object().localScale().y);
  }
  EXPECT_NEAR(high, 1.2f, 0.02f);
  EXPECT_NEAR(low, 0.8f, 0.02f);
  EXPECT_FLOAT_EQ(b->object().localScale().x, 1);
  EXPECT_NEAR(b->object().rotation(), 90, 1e-2);
}

// ---- BulletArea ----

class AreaBlasts : public Projectiles {
 protected:
  void SetUp() override {
    Projectiles::SetUp();
    area = MakeProjectile<BulletArea>("Rocket", {0, 0});
    area->explosionRadius = 3;
    area->explosionEffect = Template(
        R"({"name": "Boom", "components": [{"type": "RingProbe"}, {"type": "ParticleSystem", "playOnAwake": false},
            {"type": "ExplosionAdjust", "shockwave": ":RingProbe", "sparks": ":ParticleSystem"}]})");
  }
  BulletArea* area = nullptr;
};

TEST_F(AreaBlasts, EveryUnitInTheRadiusIsHarmedOnceWhateverItsColliders) {
  UnitBase* near = MakeUnit("Near", 100, Affinity::Enemy, {2, 0}, true);
  // A second collider on a child of the same unit, also in the blast.
  SceneObject* arm = world.CreateObject("Arm", &near->object());
  arm->SetLocalPosition({-1, 0, 0});
  arm->AddComponent<BoxCollider2D>();
  UnitBase* far = MakeUnit("Far", 100, Affinity::Enemy, {6, 0}, true);
  UnitBase* ally = MakeUnit("Ally", 100, Affinity::Player, {0, 2}, true);
  UnitBase* bodiless = MakeUnit("Bodiless", 100, Affinity::Enemy, {-1, 0});
  bodiless->object().AddComponent<BoxCollider2D>();
  Frames(2);
  area->SolidContact(near->GetComponent<Collider2D>());
  EXPECT_FLOAT_EQ(near->hp, 90);
  EXPECT_FLOAT_EQ(far->hp, 100);
  EXPECT_FLOAT_EQ(ally->hp, 100);
  EXPECT_FLOAT_EQ(bodiless->hp, 100);
  EXPECT_EQ(area->HitCount(), 1);
  SceneObject* boom = FindRoot("Boom");
  ASSERT_NE(boom, nullptr);
  EXPECT_FLOAT_EQ(boom->GetComponent<RingProbe>()->maxSize, 3);
  EXPECT_FLOAT_EQ(boom->GetComponent<ParticleSystem>()->startLifetime, 0.75f);
  EXPECT_TRUE(Gone(area));
}

TEST_F(AreaBlasts, OnHitOnlyATriggerBlastThatHarmsNobodyDoesNothingButASolidOneStillCounts) {
  area->explodeOnHitOnly = true;
  area->penetration = 1;
  UnitBase* corpse = MakeUnit("Corpse", 100, Affinity::Enemy, {1, 0}, true);
  corpse->Die();
  SceneObject* rock = world.CreateObject("Rock");
  rock->SetPosition({-1, 0, 0});
  auto* rockCollider = rock->AddComponent<BoxCollider2D>();
  Frames(2);
  area->TriggerContact(rockCollider);  // not a unit
  area->TriggerContact(corpse->GetComponent<Collider2D>());
  EXPECT_EQ(CountRoots("Boom"), 0);
  EXPECT_EQ(area->penetration, 1);
  area->SolidContact(corpse->GetComponent<Collider2D>());
  EXPECT_EQ(CountRoots("Boom"), 1);
  EXPECT_EQ(area->penetration, 0);
  EXPECT_FALSE(Gone(area));
}

TEST_F(AreaBlasts, ABlastOnAnythingWhenNotOnHitOnlyAndNeverFromAnAlly) {
  SceneObject* rock = world.CreateObject("Rock");
  rock->SetPosition({0, 8, 0});  // away from the rocket, so only the call below touches it
  auto* rockCollider = rock->AddComponent<BoxCollider2D>();
  UnitBase* ally = MakeUnit("Ally", 100, Affinity::Player, {1, 0}, true);
  Frames(2);
  area->TriggerContact(ally->GetComponent<Collider2D>());
  EXPECT_EQ(CountRoots("Boom"), 0);
  area->TriggerContact(rockCollider);
  EXPECT_EQ(CountRoots("Boom"), 1);
}

TEST_F(AreaBlasts, ABombUnitExplodesWhereItDies) {
  UnitBase* tank = MakeUnit("FuelTank", 20, Affinity::Neutral, {10, 0}, true);
  auto* bomb = tank->object().AddComponent<BulletArea>();
  bomb->affinity = Affinity::Neutral;
  bomb->explosionRadius = 4;
  bomb->damage.damage = 35;
  bomb->SetEnabled(false);
  auto* fuse = tank->object().AddComponent<BulletExplodeOnDeath>();
  fuse->delay = 0.5f;
  UnitBase* hero = MakeUnit("Hero", 100, Affinity::Player, {12, 0}, true);
  UnitBase* guard = MakeUnit("Guard", 30, Affinity::Enemy, {7, 0}, true);
  Frames(2);
  bomb->TriggerContact(nullptr);  // disabled: nothing
  EXPECT_FLOAT_EQ(hero->hp, 100);
  tank->Die();
  RunSeconds(0.4f);
  EXPECT_FLOAT_EQ(hero->hp, 100);
  RunSeconds(0.2f);
  EXPECT_FLOAT_EQ(hero->hp, 65);
  EXPECT_TRUE(guard->isDead);
}

// ---- BulletHoming ----

class Homing : public Projectiles {
 protected:
  void SetUp() override {
    Projectiles::SetUp();
    missile = MakeProjectile<BulletHoming>("Missile", {0, 0});
    missile->trackingRadius = 20;
    missile->thrust = 6;
    missile->retarget = true;
    missile->retargetRange = 30;
  }
  Vec2 Velocity() const { return missile->body->velocity(); }
  BulletHoming* missile = nullptr;
};

TEST_F(Homing, AimsAtTheNearestEligibleUnitAndRetargetsWhenItDies) {
  UnitBase* near = MakeUnit("Near", 100, Affinity::Enemy, {0, 5}, true);
  UnitBase* other = MakeUnit("Other", 100, Affinity::Enemy, {8, 0}, true);
  MakeUnit("Ally", 100, Affinity::Player, {1, 0}, true);
  UnitBase* corpse = MakeUnit("Corpse", 100, Affinity::Enemy, {0, -2}, true);
  corpse->Die();
  Frames(2);
  missile->Launch();
  EXPECT_EQ(missile->target.Get(), near);
  Frames(2);
  EXPECT_NEAR(Velocity().x, 0, 1e-3);
  EXPECT_NEAR(Velocity().y, 6, 1e-3);
  near->Die();
  Frames(2);
  EXPECT_EQ(missile->target.Get(), other);
  EXPECT_GT(Velocity().x, 4);
}

TEST_F(Homing, WithNobodyLeftItFliesOnAlongItsLastDirection) {
  UnitBase* only = MakeUnit("Only", 100, Affinity::Enemy, {6, 0}, true);
  Frames(2);
  missile->Launch();
  Frames(2);
  only->Die();
  Frames(5);
  EXPECT_EQ(missile->target.Get(), only);  // kept: nobody qualified
  EXPECT_NEAR(Velocity().x, 6, 1e-3);
  EXPECT_NEAR(Velocity().y, 0, 1e-3);
}

TEST_F(Homing, AHitTargetIsDroppedAndForwardOnlySkipsUnitsBehind) {
  missile->forwardX = true;
  UnitBase* behind = MakeUnit("Behind", 100, Affinity::Enemy, {-2, 0}, true);
  UnitBase* ahead = MakeUnit("Ahead", 100, Affinity::Enemy, {5, 0}, true);
  Frames(2);
  missile->Launch();
  EXPECT_EQ(missile->target.Get(), ahead);
  missile->TriggerHit(*ahead);  // penetration 0: the missile goes
  EXPECT_TRUE(Gone(missile));
  (void)behind;
}

// Searching a circle full of friends for nobody every frame is what a crowd cannot afford: a
// fruitless search waits before the next, longer each time, and a find ends the waiting.
TEST_F(Homing, AfterAFruitlessSearchItWaitsLongerEachTimeUntilItFindsSomeone) {
  MakeUnit("Friend", 100, Affinity::Player, {2, 0}, true);
  Frames(2);
  missile->Launch();
  Frames(1);  // its first steering frame searches and finds nobody
  UnitBase* first = MakeUnit("First", 100, Affinity::Enemy, {0, 6}, true);
  Frames(1);
  EXPECT_FALSE(missile->target) << "waiting after the fruitless search";
  RunSeconds(BulletHoming::kFirstSearchWait);
  EXPECT_EQ(missile->target.Get(), first) << "found once the first wait is over";
  // A find ends the waiting: the next search after a death is made at once.
  UnitBase* second = MakeUnit("Second", 100, Affinity::Enemy, {6, 0}, true);
  Frames(1);
  first->Die();
  Frames(1);
  EXPECT_EQ(missile->target.Get(), second);
  // Nobody left: the waits grow, but never beyond the longest.
  second->Die();
  RunSeconds(3);
  UnitBase* late = MakeUnit("Late", 100, Affinity::Enemy, {-6, 0}, true);
  int frames = 0;
  while (missile->target.Get() != late && frames < 200) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(missile->target.Get(), late);
  EXPECT_GT(frames, 1) << "still waiting when it came";
  EXPECT_LE(frames, static_cast<int>(BulletHoming::kLongestSearchWait * 60) + 2);
  EXPECT_LT(Velocity().x, -4) << "and it turns to it";
}

TEST_F(Homing, DelaysHoldTheSteering) {
  missile->initialTargetDelay = true;
  missile->retargetDelay = 0.5f;
  missile->launchForce = {0, 2};
  MakeUnit("Target", 100, Affinity::Enemy, {6, 0}, true);
  Frames(2);
  missile->Launch();
  RunSeconds(0.3f);
  EXPECT_FALSE(missile->target);
  EXPECT_NEAR(Velocity().y, 2, 1e-3);
  RunSeconds(0.4f);
  EXPECT_TRUE(missile->target);
  EXPECT_GT(Velocity().x, 1);
}

// ---- Launchers ----

class Launchers : public Projectiles {
 protected:
  void SetUp() override {
    Projectiles::SetUp();
    container = world.CreateObject("Projectiles");
    shooter = MakeUnit("Shooter", 100, Affinity::Enemy, {0, 0});
    SceneObject* gun = world.CreateObject("Gun", &shooter->object());
    gun->SetLocalPosition({1, 1, 0});
    launch = gun->AddComponent<ActionLaunchProjectile>();
    launch->projectile = Template(R"({"name": "Shell", "components": [
        {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.1, "isTrigger": true},
        {"type": "ObjectRemover"}, {"type": "BulletArea", "explosionRadius": 1, "damage": {"damage": 10}}]})");
  }
  std::vector<SceneObject*> Shells() const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : container->children())
      if (!o->IsMarkedForDestroy()) out.push_back(o);
    return out;
  }
  SceneObject* container = nullptr;
  UnitBase* shooter = nullptr;
  ActionLaunchProjectile* launch = nullptr;
};

TEST_F(Launchers, ALaunchTakesTheSideAimsAlongTheReferenceAndAddsTheBonuses) {
  SceneObject* behind = world.CreateObject("Behind", &shooter->object());
  behind->SetLocalPosition({0, 0, 0});  // behind the gun at (1, 1): fires up and to the right
  launch->directionalFire = true;
  launch->directionReference = behind;
  launch->directionalForce = 10;
  launch->bonusDamage = 5;
  launch->bonusRadius = 0.5f;
  launch->bonusPenetration = 2;
  launch->extraSize = 0.5f;
  launch->projectileDecayTime = 3;
  launch->initRotation = 45;
  int completes = 0;
  launch->OnComplete.Add([&] { ++completes; });
  std::vector<float> dealt;
  launch->OnDamageDealt.Add([&](float v) { dealt.push_back(v); });
  Frames(1);
  launch->Execute();
  auto shells = Shells();
  ASSERT_EQ(shells.size(), 1u);
  EXPECT_EQ(completes, 1);
  SceneObject* shell = shells[0];
  EXPECT_NEAR(shell->position().x, 1, 1e-4);
  EXPECT_NEAR(shell->position().y, 1, 1e-4);
  EXPECT_NEAR(shell->rotation(), 45, 1e-3);
  EXPECT_NEAR(shell->localScale().x, 1.5f, 1e-5);
  auto* bullet = shell->GetComponent<BulletArea>();
  EXPECT_EQ(bullet->affinity, Affinity::Enemy);
  EXPECT_FLOAT_EQ(bullet->damage.damage, 15);
  EXPECT_EQ(bullet->penetration, 2);
  EXPECT_FLOAT_EQ(bullet->explosionRadius, 1.5f);
  EXPECT_NEAR(bullet->launchForce.x, 10 / std::sqrt(2.0f), 1e-4);
  EXPECT_NEAR(bullet->launchForce.y, 10 / std::sqrt(2.0f), 1e-4);
  EXPECT_FLOAT_EQ(shell->GetComponent<ObjectRemover>()->autoDestroy, 3);
  UnitBase* hero = MakeUnit("Hero", 8, Affinity::Player, {30, 0});
  bullet->TriggerHit(*hero);
  EXPECT_EQ(dealt, std::vector<float>{8});  // the packet's report reaches the action
  RunSeconds(3.1f);
  EXPECT_TRUE(Shells().empty());
}

TEST_F(Launchers, AShotDelayWaitsAndAMissingBulletIsReported) {
  launch->shotDelay = 0.3f;
  Frames(1);
  launch->Execute();
  EXPECT_TRUE(Shells().empty());
  RunSeconds(0.35f);
  EXPECT_EQ(Shells().size(), 1u);
  launch->shotDelay = 0;
  launch->projectile = Template(R"({"name": "Dud"})");
  launch->Execute();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "has no Bullet"));
  Frames(1);
  EXPECT_EQ(CountRoots("Dud"), 0);
}

TEST_F(Launchers, RandomSpreadPushesSidewaysWithinItsBound) {
  launch->projectile = Template(R"({"name": "Slug", "components": [
      {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "ObjectRemover"},
      {"type": "Bullet", "launchForce": [10, 0]}]})");
  launch->projectileContainer = container;
  launch->randomSpread = true;
  launch->spreadStrength = 0.3f;
  Frames(1);
  float lowest = 10, highest = -10;
  for (int i = 0; i < 40; ++i) launch->Execute();
  Frames(2);
  for (SceneObject* o : Shells()) {
    const Vec2 v = o->GetComponent<Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.x, 10, 1e-3);
    lowest = std::min(lowest, v.y);
    highest = std::max(highest, v.y);
  }
  EXPECT_GE(lowest, -3 - 1e-3);
  EXPECT_LE(highest, 3 + 1e-3);
  EXPECT_LT(lowest, -1);  // the spread is used both ways
  EXPECT_GT(highest, 1);
}

TEST_F(Launchers, AVolleyUsesTheReferencesInTurnAndCompletesAfterTheLastWait) {
  launch->directionalFire = true;
  launch->directionalForce = 1;
  SceneObject* low = world.CreateObject("Low", &shooter->object());
  low->SetLocalPosition({0, 0, 0});
  SceneObject* high = world.CreateObject("High", &shooter->object());
  high->SetLocalPosition({0, 2, 0});
  SceneObject* volleyObject = world.CreateObject("Volley", &shooter->object());
  auto* volley = volleyObject->AddComponent<ActionLaunchMultipleProjectile>();
  volley->singleLaunch = launch;
  volley->projectileAmount = 3;
  volley->launchInterval = 0.25f;
  volley->directionalRefs = {low, high};
  int completes = 0;
  volley->OnComplete.Add([&] { ++completes; });
  Frames(1);
  volley->Execute();
  std::vector<float> aims;
  auto record = [&] {
    for (SceneObject* o : Shells()) {
      auto* b = o->GetComponent<Bullet>();
      if (o->name == "Shell") {
        aims.push_back(b->launchForce.y);
        o->name = "Seen";
      }
    }
  };
  record();
  RunSeconds(0.26f);
  record();
  RunSeconds(0.25f);
  record();
  EXPECT_EQ(completes, 0);
  ASSERT_EQ(aims.size(), 3u);
  EXPECT_GT(aims[0], 0);  // from below: up
  EXPECT_LT(aims[1], 0);  // from above: down
  EXPECT_GT(aims[2], 0);
  RunSeconds(0.25f);
  EXPECT_EQ(completes, 1);
}

TEST_F(Launchers, AnEmptyVolleyCompletesAtOnce) {
  auto* volley = world.CreateObject("Volley")->AddComponent<ActionLaunchMultipleProjectile>();
  volley->singleLaunch = launch;
  int completes = 0;
  volley->OnComplete.Add([&] { ++completes; });
  Frames(1);
  volley->Execute();
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(Shells().empty());
}

}  // namespace
}  // namespace tc::test
