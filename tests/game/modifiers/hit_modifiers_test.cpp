// Hit, resource and transform modifiers: contact damage, resource and health from damage,
// knock-back limits, growing effects, transform locks and sprite sets.
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/render/sprite_library.h"
#include "game/modifiers/add_resource_on_deal_damage.h"
#include "game/modifiers/add_resource_on_take_damage.h"
#include "game/modifiers/auto_expand.h"
#include "game/units/damage_ledger.h"
#include "game/modifiers/damage_on_hit.h"
#include "game/modifiers/heal_on_take_damage.h"
#include "game/modifiers/pull_resistor.h"
#include "game/modifiers/sprite_randomizer.h"
#include "game/modifiers/transform_lock.h"
#include "game/modifiers/transform_unroot.h"
#include "game/skills/action_melee_attack.h"
#include "game/units/unit_energy.h"
#include "modifier_fixture.h"

namespace tc::test {
namespace {

using HitModifiers = WorldTest;

// ---- DamageOnHit ----

class ContactDamage : public HitModifiers {
 protected:
  // The base set-up runs first, because it resets the clock, the random seed and the project
  // settings that the units are built under. The closing frame lets the new components start
  // before a test touches anything.
  void SetUp() override {
    HitModifiers::SetUp();
    rammer = MakeUnit("Rammer", 30, Affinity::Enemy, {0, 0}, true);
    hit = rammer->object().AddComponent<DamageOnHit>();
    hit->damage.damage = 12;
    hit->affinity = Affinity::Enemy;
    hit->hitEffect = Template(R"({"name": "Bang"})");
    hit->weakHitEffect = Template(R"({"name": "Tick"})");
    Frames(1);
  }
  /// A contact of the rammer with `other`'s collider, as the physics reports it.
  void Touch(UnitBase& other) {
    // The packet is built by hand and handed straight to the handler, so these tests don't depend
    // on the physics to find the contact. Both parts are looked up on the unit's own object, so
    // the unit must be made with a body; without one it has neither.
    Collision2D c;
    c.collider = other.GetComponent<Collider2D>();
    c.rigidbody = other.GetComponent<Rigidbody2D>();
    hit->CollisionEnter(c);
  }
  UnitBase* rammer = nullptr;
  DamageOnHit* hit = nullptr;
};

// A hit takes 12 from 100, which leaves 88. The second touch of the hero must not bring him to 76,
// while Rex still gets his own hit, so the memory of who was hit is kept per unit. Four touches
// give two effects: the repeat and the friend add none.
TEST_F(ContactDamage, EachUnitIsHurtOnceAndFriendsNotAtAll) {
  UnitBase* hero = MakeUnit("Hero", 100, Affinity::Player, {3, 0}, true);
  UnitBase* rex = MakeUnit("Rex", 100, Affinity::Player, {-3, 0}, true);
  UnitBase* friendUnit = MakeUnit("Friend", 100, Affinity::Enemy, {0, 3}, true);
  Touch(*hero);
  Touch(*hero);
  Touch(*rex);
  Touch(*friendUnit);
  EXPECT_FLOAT_EQ(hero->hp, 88);
  EXPECT_FLOAT_EQ(rex->hp, 88);
  EXPECT_FLOAT_EQ(friendUnit->hp, 100);
  EXPECT_EQ(CountRoots("Bang"), 2);
  // FindRoot returns the first live match, and the check expects the hero's burst at x 3, not the
  // one for Rex at x -3.
  SceneObject* bang = FindRoot("Bang");
  EXPECT_NEAR(bang->position().x, 3, 1e-4);  // at the unit hit
}

// Armour equal to the damage is the boundary case: 12 - 12 leaves nothing, and that already counts
// as a weak hit. The weak effect replaces the normal one and is not added to it.
TEST_F(ContactDamage, ArmourThatSoaksTheHitShowsTheWeakEffect) {
  UnitBase* tank = MakeUnit("Tank", 100, Affinity::Player, {3, 0}, true);
  tank->armor = 12;
  Touch(*tank);
  EXPECT_EQ(CountRoots("Tick"), 1);
  EXPECT_EQ(CountRoots("Bang"), 0);
}

// The rammer has 30 hit points and 5 armour, yet one contact must kill it, so its death depends
// neither on its own armour nor on whether the target accepted the damage. The counter shows that
// the second contact raises no second death.
TEST_F(ContactDamage, SelfDestructDiesOnTheFirstContactEvenAgainstAnInvulnerableUnit) {
  hit->selfDestruct = true;
  rammer->armor = 5;
  UnitBase* hero = MakeUnit("Hero", 100, Affinity::Player, {3, 0}, true);
  hero->isInvulnerable = true;
  int deaths = 0;
  rammer->OnDeath.Add([&] { ++deaths; });
  Touch(*hero);
  EXPECT_FLOAT_EQ(hero->hp, 100);
  EXPECT_TRUE(rammer->isDead);
  Touch(*hero);  // a dead rammer does nothing more
  EXPECT_EQ(deaths, 1);
}

TEST_F(ContactDamage, ContactsWithoutAUnitOrBodyAreIgnoredAndRealCollisionsCount) {
  SceneObject* wall = world.CreateObject("Wall");
  wall->SetPosition({3, 0, 0});
  wall->AddComponent<BoxCollider2D>();
  // The wall has a collider but neither a rigid body nor a unit, so the handler has to stop before
  // it reads either.
  hit->TriggerEnter(*wall->GetComponent<BoxCollider2D>());  // no body: nothing
  EXPECT_EQ(CountRoots("Bang") + CountRoots("Tick"), 0);
  // Through the physics: the rammer runs into the hero.
  UnitBase* hero = MakeUnit("Hero", 100, Affinity::Player, {0, 5}, true);
  // The unit boxes are 1 high, so from y 2 to the hero at y 5 there is a gap of 2. At speed 20
  // that takes 0.1 s, about 6 of the 20 frames. The remaining frames of contact must not hurt him
  // again, hence exactly 88.
  rammer->object().SetPosition({0, 2, 0});
  rammer->GetComponent<Rigidbody2D>()->SetVelocity({0, 20});
  Frames(20);
  EXPECT_FLOAT_EQ(hero->hp, 88);
}

// ---- Resource and health from damage ----

TEST_F(HitModifiers, TakenDamageFillsTheResourceByRawDamageMinusArmour) {
  UnitBase* hero = MakeUnit("Hero", 100, Affinity::Player);
  hero->armor = 5;
  auto* rage = hero->object().AddComponent<UnitEnergy>();
  // Starting halfway leaves room for the pool to rise and to fall, so neither end of its range can
  // hide a wrong amount.
  rage->amount = 50;
  rage->maxAmount = 100;
  auto* gain = hero->object().AddComponent<AddResourceOnTakeDamage>();
  gain->target = rage;
  Frames(1);
  // Raw damage minus armour is 20 - 5 = 15, so 50 becomes 65. The weak hit below gives 3 - 5 = -2
  // and so 63, and the one that ignores armour still adds 15 and gives 78.
  Damage big(20);
  big.Apply(*hero);
  EXPECT_FLOAT_EQ(rage->amount, 65);
  Damage small(3);
  small.Apply(*hero);
  EXPECT_FLOAT_EQ(rage->amount, 63);  // a hit weaker than the armour lowers it
  Damage ignoring(20);
  ignoring.ignoreArmor = true;
  ignoring.Apply(*hero);
  EXPECT_FLOAT_EQ(rage->amount, 78);  // still raw minus armour
  // The factor multiplies the gain, so 15 * 0 adds nothing. It is read at the hit, since changing
  // it after the start takes effect.
  gain->resourceAmp = 0;
  Damage again(20);
  again.Apply(*hero);
  EXPECT_FLOAT_EQ(rage->amount, 78);
  hero->isInvulnerable = true;
  // The factor goes back to 1 before the blocked hit; left at 0, the pool would stay at 78 even if
  // refused hits were counted.
  gain->resourceAmp = 1;
  Damage blocked(20);
  blocked.Apply(*hero);
  EXPECT_FLOAT_EQ(rage->amount, 78);  // only accepted hits count
}

TEST_F(HitModifiers, DealtMeleeDamageFillsTheResource) {
  UnitBase* hero = MakeUnit("Hero", 100, Affinity::Player);
  SceneObject* fist = world.CreateObject("Fist", &hero->object());
  auto* punch = fist->AddComponent<ActionMeleeAttack>();
  auto* rage = hero->object().AddComponent<UnitEnergy>();
  rage->maxAmount = 100;
  auto* gain = hero->object().AddComponent<AddResourceOnDealDamage>();
  // The attack sits on a child object and is named here as an owner, which ties its dealt damage
  // to this gain.
  gain->owners = {punch};
  gain->target = rage;
  gain->resourceAmp = 0.5f;
  Frames(1);
  UnitBase* guard = MakeUnit("Guard", 8);
  punch->damage.damage = 30;
  // The attack's own packet is applied directly, so no swing or target search is involved. The
  // guard has 8 hit points, so the gain is 8 * 0.5 = 4; counting the full 30 would give 15.
  punch->damage.Apply(*guard);  // reports the smaller of hit points and damage: 8
  EXPECT_FLOAT_EQ(rage->amount, 4);
}

// The component starts inactive, so the first hit simply takes 50 to 30. Taker and target are set
// separately, and here both are the hero. The heal is a share of the damage, 20 * 0.5 = 10, and
// comes on top of the loss.
TEST_F(HitModifiers, DamageHealsOnlyWhileActive) {
  UnitBase* hero = MakeUnit("Hero", 100, Affinity::Player);
  hero->hp = 50;
  auto* heal = hero->object().AddComponent<HealOnTakeDamage>();
  heal->damageTaker = hero;
  heal->healTarget = hero;
  heal->healMultiplier = 0.5f;
  Frames(1);
  Damage a(20);
  a.Apply(*hero);
  EXPECT_FLOAT_EQ(hero->hp, 30);
  heal->isActive = true;
  Damage b(20);
  b.Apply(*hero);
  EXPECT_FLOAT_EQ(hero->hp, 20);  // 30 - 20 + 10
}

// ---- PullResistor ----

struct PullCase {
  // One case of the pull: the starting velocity and the limit for each axis. Limits are
  // magnitudes, so the same positive bound serves both directions. The name also labels the
  // failure messages.
  const char* name;
  Vec2 velocity;
  Vec2 bound;
};

// Each axis is treated on its own: above its bound, the speed loses a share of the excess equal to
// 20 times the frame time. At 60 frames a second, 15 with bound 5 becomes 15 - 10 / 3, about
// 11.67, and -15 mirrors it. The slow case is within both bounds and must come out unchanged.
TEST_F(HitModifiers, PullResistorPullsFastBodiesTowardTheirBoundAndLeavesSlowOnesAlone) {
  for (PullCase c : {PullCase{"right", {15, 0}, {5, 100}}, PullCase{"left", {-15, 0}, {5, 100}},
                     PullCase{"up", {0, 12}, {100, 4}}, PullCase{"slow", {3, -2}, {5, 5}}}) {
    UnitBase* u = MakeUnit(c.name, 100, Affinity::Enemy, {}, true);
    auto* resistor = u->object().AddComponent<PullResistor>();
    resistor->speedBound = c.bound;
    Rigidbody2D* body = u->GetComponent<Rigidbody2D>();
    Frames(2);
    EXPECT_FALSE(resistor->IsEnabled()) << c.name;  // waits for the first hit
    Damage hitPacket(1);
    hitPacket.Apply(*u);
    // The velocity is set after the hit, so anything the hit does to the body is overwritten and
    // the starting speed is known exactly.
    body->SetVelocity(c.velocity);
    EXPECT_TRUE(resistor->IsEnabled()) << c.name;
    // Exactly one frame is run, because the formula below describes a single step of the pull.
    world.RunFrame(Time::kHeadlessFrameTime);
    const Vec2 v = body->velocity();
    const float dt = Time::kHeadlessFrameTime;
    auto expect = [&](float speed, float bound) {
      if (std::fabs(speed) <= bound) return speed;
      // The bound takes the sign of the speed, so a body moving left is drawn to -5 and not across
      // zero to 5.
      const float toward = speed > 0 ? bound : -bound;
      return speed + (toward - speed) * 20 * dt;
    };
    EXPECT_NEAR(v.x, expect(c.velocity.x, c.bound.x), 1e-3) << c.name;
    EXPECT_NEAR(v.y, expect(c.velocity.y, c.bound.y), 1e-3) << c.name;
    // All cases are built at the origin, so a unit left behind would overlap the next one and
    // could disturb its velocity.
    world.Destroy(&u->object());
  }
}

TEST_F(HitModifiers, PullResistorWorksHalfASecondAfterTheFirstOfSeveralHitsAndStopsOnDeath) {
  UnitBase* u = MakeUnit("Brute", 100, Affinity::Enemy, {}, true);
  auto* resistor = u->object().AddComponent<PullResistor>();
  resistor->speedBound = {1, 1};
  Frames(2);
  Damage a(1);
  a.Apply(*u);
  RunSeconds(0.25f);
  Damage b(1);
  b.Apply(*u);
  RunSeconds(0.3f);  // 0.55 s after the first hit: the first pending disabling has run
  EXPECT_FALSE(resistor->IsEnabled());
  // This hit is lethal and must not switch the pull on again. At bound 1, one frame of pull would
  // bring the speed of 10 down to about 7, so a speed still at 10 proves the resistor is idle.
  Damage c(200);
  c.Apply(*u);
  EXPECT_FLOAT_EQ(u->GetComponent<Rigidbody2D>()->mass, 1);
  u->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
  Frames(1);
  EXPECT_NEAR(u->GetComponent<Rigidbody2D>()->velocity().x, 10, 1e-3);
}

// ---- Transform and looks ----

TEST_F(HitModifiers, AutoExpandGrowsAndStartsFadingSoAsToVanishAtItsRemoval) {
  SceneObject* ring = world.CreateObject("Ring");
  auto* spr = ring->AddComponent<SpriteRenderer>();
  // The removal time fixes the start of the fade. At alpha rate 2 a full fade lasts 0.5 s, so it
  // begins at 2 - 0.5 = 1.5 s. That is why alpha is still 1 at 1.45 s and about 0.9 at 1.55 s.
  ring->AddComponent<ObjectRemover>()->autoDestroy = 2;
  auto* grow = ring->AddComponent<AutoExpand>();
  grow->expandRate = 3;
  grow->alphaRate = 2;
  grow->expandY = false;
  RunSeconds(1.45f);
  EXPECT_FLOAT_EQ(spr->color.a, 1);
  RunSeconds(0.1f);
  EXPECT_LT(spr->color.a, 1);
  EXPECT_GT(spr->color.a, 0.8f);
  // The tolerance of 0.1 covers two frames of growth at rate 3.
  EXPECT_NEAR(ring->localScale().x, 1 + 3 * 1.55f, 0.1f);
  EXPECT_FLOAT_EQ(ring->localScale().y, 1);
  RunSeconds(0.5f);
  EXPECT_EQ(CountRoots("Ring"), 0);
}

TEST_F(HitModifiers, RandomHeightLockIsDrawnOnceForTheWholeLife) {
  SceneObject* o = world.CreateObject("Drone");
  o->SetPosition({4, 0, 0});
  AddBody(*o);
  auto* lock = o->AddComponent<TransformLock>();
  lock->lockY = true;
  lock->random = true;
  lock->minPos = {0, 2, 0};
  lock->maxPos = {0, 6, 0};
  Frames(1);
  const float y = o->position().y;
  EXPECT_GE(y, 2);
  EXPECT_LE(y, 6);
  // In 30 frames this velocity would lift the drone by 5 if nothing held it, while x should go
  // from 4 to about 5.5. The y tolerance of 0.5 allows for the movement of a single step, about
  // 0.17.
  o->GetComponent<Rigidbody2D>()->SetVelocity({3, 10});
  Frames(30);
  EXPECT_NEAR(o->position().y, y, 0.5f);  // pinned back at every step; free along x
  EXPECT_GT(o->position().x, 4.5f);
  // The private draw is read back after all the frames: had it been repeated, it would no longer
  // match the height seen after the first one.
  EXPECT_NEAR(Field(*lock, "randomPos")[1].get<float>(), y, 1e-5);
}

// Only x is locked, so y keeps its 1 although the lock position holds 0 there. The lock acts in
// the first frame and then lets go, so the later move to x 2 stands.
TEST_F(HitModifiers, FixedLockOnlyAtTheStartWhenNotContinuous) {
  SceneObject* o = world.CreateObject("Sign");
  o->SetPosition({1, 1, 0});
  auto* lock = o->AddComponent<TransformLock>();
  lock->lockX = true;
  lock->lockPos = {7, 0, 0};
  lock->continuous = false;
  Frames(1);
  EXPECT_FLOAT_EQ(o->position().x, 7);
  EXPECT_FLOAT_EQ(o->position().y, 1);
  o->SetPosition({2, 1, 0});
  Frames(3);
  EXPECT_FLOAT_EQ(o->position().x, 2);
}

// The leaf sits at 10 + 1 = 11 along x and 2 along y, and must still be there once its parent is
// Top instead of Mid. Loose starts one level down and becomes a root; an object that is already a
// root stays as it is.
TEST_F(HitModifiers, UnrootMovesOneLevelUpKeepingTheWorldPlace) {
  SceneObject* top = world.CreateObject("Top");
  top->SetPosition({10, 0, 0});
  SceneObject* mid = world.CreateObject("Mid", top);
  mid->SetLocalPosition({1, 0, 0});
  SceneObject* leaf = world.CreateObject("Leaf", mid);
  leaf->SetLocalPosition({0, 2, 0});
  leaf->AddComponent<TransformUnroot>();
  SceneObject* loose = world.CreateObject("Loose", top);
  loose->AddComponent<TransformUnroot>();
  SceneObject* root = world.CreateObject("Root");
  root->AddComponent<TransformUnroot>();
  Frames(1);
  EXPECT_EQ(leaf->parent(), top);
  EXPECT_NEAR(leaf->position().x, 11, 1e-4);
  EXPECT_NEAR(leaf->position().y, 2, 1e-4);
  EXPECT_EQ(loose->parent(), nullptr);
  EXPECT_EQ(root->parent(), nullptr);
}

// A piece gets the sprite called set name, underscore, piece name, so "mech" and "jaw" lead to
// "mech_jaw". With a single set in the list the random choice is certain.
TEST_F(HitModifiers, SpriteSetsDressEveryPieceByItsName) {
  SpriteArt art;
  ArtShape dot;
  dot.type = ShapeType::Circle;
  art.shapes = {dot};
  Sprite* jaw = SpriteLibrary::Add("randomizer_test", "mech_jaw", art, ArtAtlas());
  SpriteLibrary::Add("randomizer_test", "mech_eye", art, ArtAtlas());
  SceneObject* unit = world.CreateObject("Unit");
  auto* jawRenderer = world.CreateObject("jaw", unit)->AddComponent<SpriteRenderer>();
  auto* tailRenderer = world.CreateObject("tail", unit)->AddComponent<SpriteRenderer>();
  // The tail starts with a sprite so that the test can see it being cleared; an empty renderer
  // would prove nothing.
  tailRenderer->SetSprite(jaw);
  auto* dress = unit->AddComponent<SpriteRandomizer>();
  dress->atlas = "randomizer_test";
  dress->targetNames = {"mech"};
  dress->spriteTargets = {jawRenderer, tailRenderer};
  Frames(1);
  EXPECT_EQ(jawRenderer->GetSprite(), jaw);
  EXPECT_EQ(tailRenderer->GetSprite(), nullptr);  // the set has no tail
  dress->targetNames.clear();
  tailRenderer->SetSprite(jaw);
  dress->SwapSprites();
  EXPECT_EQ(tailRenderer->GetSprite(), jaw);  // no sets: nothing changes
}

}  // namespace
}  // namespace tc::test

namespace tc::test {
namespace {

// Armour of 2 comes off every accepted hit: the bullet adds 3 * (8 - 2) = 18, the push 20 - 2 = 18
// and the hit without a source 5 - 2 = 3. Entries are keyed by the source object's name, with
// "none" for a missing source. The refused hit also leaves the last source alone.
TEST_F(HitModifiers, TheLedgerAddsUpHitPointsLostPerSource) {
  UnitBase* hero = MakeUnit("Hero", 100, Affinity::Player);
  hero->armor = 2;
  auto* ledger = hero->object().AddComponent<DamageLedger>();
  SceneObject* bullet = world.CreateObject("Bullet");
  SceneObject* fist = world.CreateObject("Push");
  Frames(1);
  for (int i = 0; i < 3; ++i) {
    Damage shot(8);
    shot.source = bullet;
    shot.Apply(*hero);
  }
  Damage shove(20);
  shove.source = fist;
  shove.Apply(*hero);
  Damage nameless(5);
  nameless.Apply(*hero);
  hero->isInvulnerable = true;
  Damage blocked(50);
  blocked.source = fist;
  blocked.Apply(*hero);  // not accepted: not recorded
  EXPECT_FLOAT_EQ(ledger->bySource["Bullet"], 18);
  EXPECT_EQ(ledger->hitsBySource["Bullet"], 3);
  EXPECT_FLOAT_EQ(ledger->bySource["Push"], 18);
  EXPECT_FLOAT_EQ(ledger->bySource["none"], 3);
  EXPECT_EQ(ledger->lastSource, "none");
}

}  // namespace
}  // namespace tc::test
