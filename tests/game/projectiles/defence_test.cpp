// Shields, blocks, heals and deflection: a broken block shield ends the protection early, a
// deflected projectile turns side, speed, weight, damage and colour and can hit its shooter.
#include "engine/physics/circle_collider2d.h"
#include "game/modifiers/break_shield_on_death.h"
#include "game/modifiers/object_remover.h"
#include "game/projectiles/bullet.h"
#include "game/projectiles/bullet_area.h"
#include "game/projectiles/bullet_deflector.h"
#include "game/skills/action_block.h"
#include "game/skills/action_shield.h"
#include "game/units/global_values.h"
#include "tests/game/modifiers/modifier_fixture.h"

namespace tc::test {
namespace {

class Defence : public WorldTest {
 protected:
  /// A hero with a shield unit on a child object, a block action and the breaking modifier.
  void MakeBlocker() {
    hero = MakeUnit("Hero", 100, Affinity::Player);
    shieldObject = world.CreateObject("Shield", &hero->object());
    shield = shieldObject->AddComponent<UnitBase>();
    shield->hp = shield->maxHp = 30;
    shield->affinity = Affinity::Player;
    auto* breaker = shieldObject->AddComponent<BreakShieldOnDeath>();
    breaker->shield = shield;
    breaker->owner = hero;
    shieldObject->SetActive(false);
    block = world.CreateObject("Guard", &hero->object())->AddComponent<ActionBlock>();
    block->blocker = shieldObject;
    block->blockerHp = shield;
    block->mainHp = hero;
    block->activationDelay = 0.1f;
    block->shieldDur = 1;
    block->OnComplete.Add([this] { ++blockCompletions; });
  }
  /// A projectile of `side` flying at `velocity`, with a 20-damage packet.
  Bullet* MakeShot(Affinity side, Vec2 velocity) {
    SceneObject* o = world.CreateObject("Shot");
    auto* body = o->AddComponent<Rigidbody2D>();
    body->gravityScale = 0.5f;
    auto* c = o->AddComponent<CircleCollider2D>();
    c->radius = 0.1f;
    c->isTrigger = true;
    o->AddComponent<ObjectRemover>();
    auto* sprite = o->AddComponent<SpriteRenderer>();
    Bullet* b = o->AddComponent<Bullet>();
    b->colorEffectSprite = sprite;
    b->affinity = side;
    b->damage.damage = 20;
    body->SetVelocity(velocity);
    return b;
  }
  void MakeColours() {
    auto* g = world.CreateObject("Globals")->AddComponent<GlobalValues>();
    g->affinityColors = {Color{0.2f, 0.6f, 1, 1}, Color{1, 0.2f, 0.2f, 1}, Color{0.5f, 0.5f, 0.5f, 1}};
  }

  UnitBase* hero = nullptr;
  UnitBase* shield = nullptr;
  SceneObject* shieldObject = nullptr;
  ActionBlock* block = nullptr;
  int blockCompletions = 0;
};

TEST_F(Defence, ABrokenBlockShieldEndsTheInvulnerabilityBeforeItsTime) {
  MakeBlocker();
  Frames(1);
  block->Execute();
  Damage early(10);
  EXPECT_FLOAT_EQ(early.Apply(*hero), 10) << "the shield is not up before activationDelay";
  RunSeconds(0.15f);
  ASSERT_TRUE(shieldObject->activeSelf());
  EXPECT_TRUE(hero->isInvulnerable);
  Damage blocked(10);
  EXPECT_FLOAT_EQ(blocked.Apply(*hero), -1);

  Damage smash(50);  // more than the shield's 30 hit points
  smash.Apply(*shield);
  EXPECT_TRUE(shield->isDead);
  EXPECT_FALSE(shieldObject->activeSelf());
  EXPECT_FALSE(hero->isInvulnerable);
  Damage after(10);
  EXPECT_FLOAT_EQ(after.Apply(*hero), 10) << "the owner can be hit again before shieldDur ends";
  EXPECT_EQ(blockCompletions, 0);

  // The scheduled lowering still comes, and completes the action once.
  RunSeconds(1.0f);
  EXPECT_EQ(blockCompletions, 1);
  EXPECT_FALSE(hero->isInvulnerable);
}

TEST_F(Defence, BlockingAgainRestartsTheBlockAndRefillsTheShield) {
  MakeBlocker();
  Frames(1);
  block->Execute();
  RunSeconds(0.15f);
  Damage chip(12);
  chip.Apply(*shield);
  EXPECT_FLOAT_EQ(shield->hp, 18);
  RunSeconds(0.7f);  // 0.85 s into the first block
  block->Execute();
  RunSeconds(0.3f);  // past the first block's lowering time
  EXPECT_TRUE(hero->isInvulnerable) << "the pending lowering was cancelled";
  EXPECT_FLOAT_EQ(shield->hp, 30);
  EXPECT_EQ(blockCompletions, 0);
  // A forced completion does not lower the block.
  block->Complete();
  EXPECT_TRUE(hero->isInvulnerable);
  RunSeconds(1.0f);
  EXPECT_FALSE(hero->isInvulnerable);
  EXPECT_FALSE(shieldObject->activeSelf());
}

TEST_F(Defence, ShieldGrowsInStepsToItsFullScaleAndShrinksAwayAfterItsDuration) {
  SceneObject* dome = world.CreateObject("Dome");
  dome->SetActive(false);
  auto* action = world.CreateObject("Bubble")->AddComponent<ActionShield>();
  action->shield = dome;
  action->initialScale = {0, 0, 1};
  action->activeScale = {2, 3, 1};
  action->scaleDuration = 0.1f;
  action->duration = 0.5f;
  int completions = 0;
  action->OnComplete.Add([&] { ++completions; });
  Frames(1);
  action->Execute();
  EXPECT_EQ(completions, 1) << "a skill waiting on the shield goes on at once";
  EXPECT_TRUE(dome->activeSelf());
  EXPECT_NEAR(dome->localScale().x, 0.4f, 1e-4f) << "the first step runs inside Execute";
  RunSeconds(0.2f);
  EXPECT_FLOAT_EQ(dome->localScale().x, 2);
  EXPECT_FLOAT_EQ(dome->localScale().y, 3);
  RunSeconds(0.35f);
  EXPECT_TRUE(dome->activeSelf()) << "shrinking takes scaleDuration";
  EXPECT_LT(dome->localScale().x, 2);
  RunSeconds(0.2f);
  EXPECT_FALSE(dome->activeSelf());
  EXPECT_FLOAT_EQ(dome->localScale().x, 0);

  // With no scaling time it is shown as it is and hidden at once.
  action->scaleDuration = 0;
  dome->SetLocalScale({1, 1, 1});
  action->Execute();
  EXPECT_TRUE(dome->activeSelf());
  EXPECT_FLOAT_EQ(dome->localScale().x, 1);
  RunSeconds(0.55f);
  EXPECT_FALSE(dome->activeSelf());
}

TEST_F(Defence, HealIsCappedAtTheMaximumAndAnOwnerlessHealOnlyWarns) {
  UnitBase* unit = MakeUnit("Rex", 100, Affinity::Player);
  unit->hp = 70;
  auto* heal = world.CreateObject("Heal", &unit->object())->AddComponent<ActionHeal>();
  heal->healAmount = 50;
  auto* stray = world.CreateObject("Stray")->AddComponent<ActionHeal>();
  stray->healAmount = 50;
  Frames(1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Stray has no owner!"));
  heal->Execute();
  EXPECT_FLOAT_EQ(unit->hp, 100);
  stray->Execute();  // nothing to heal, no crash
}

TEST_F(Defence, DeflectionTurnsSideSpeedWeightDamageAndColour) {
  MakeColours();
  struct Case {
    const char* name;
    Vec2 velocity;
    Vec2 force;
    float amplification;
    Vec2 expectedVelocity;
    float expectedDamage;
  };
  const Case cases[] = {
      {"plain reversal", {-6, 1}, {0, 0}, 1, {12, 1}, 20},
      {"amplified", {-6, 0}, {0, 0}, 1.5f, {12, 0}, 30},
      {"pushed up", {-5, -2}, {0, 3}, 1, {10, 1}, 20},  // mass 1: an impulse of 3 adds 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* deflector = world.CreateObject("Deflector")->AddComponent<BulletDeflector>();
    deflector->userAffinity = Affinity::Player;
    deflector->deflectForce = c.force;
    deflector->bulletDamageAmplification = c.amplification;
    deflector->bulletExtraGravity = 2;
    Bullet* shot = MakeShot(Affinity::Enemy, c.velocity);
    Frames(1);
    shot->body->SetVelocity(c.velocity);
    deflector->Deflect(*shot);
    const Vec2 v = shot->body->velocity();
    EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-4f);
    EXPECT_NEAR(v.y, c.expectedVelocity.y, 1e-4f);
    EXPECT_FLOAT_EQ(shot->damage.damage, c.expectedDamage);
    EXPECT_EQ(shot->affinity, Affinity::Player);
    EXPECT_FLOAT_EQ(shot->body->gravityScale, 2.5f);
    const Color tint = shot->colorEffectSprite->color;
    EXPECT_FLOAT_EQ(tint.r, 0.2f);
    EXPECT_FLOAT_EQ(tint.b, 1);
  }
}

TEST_F(Defence, ADeflectedShotHitsItsShooterButNotWhomItAlreadyHit) {
  MakeColours();
  UnitBase* shooter = MakeUnit("Shooter", 100, Affinity::Enemy);
  UnitBase* defender = MakeUnit("Hero", 100, Affinity::Player);
  UnitBase* bystander = MakeUnit("Bystander", 100, Affinity::Enemy);
  auto* deflector = world.CreateObject("Deflector")->AddComponent<BulletDeflector>();
  Bullet* shot = MakeShot(Affinity::Enemy, {-6, 0});
  shot->penetration = 5;
  Frames(1);
  shot->TriggerHit(*shooter);
  EXPECT_FLOAT_EQ(shooter->hp, 100) << "its own side before the deflection";
  shot->TriggerHit(*bystander);
  EXPECT_FLOAT_EQ(bystander->hp, 100);
  // An enemy shot that hit an enemy-side bystander (a building) first: give it a unit it hit.
  shot->damage.hitTargets.emplace_back(bystander);
  deflector->Deflect(*shot);
  shot->TriggerHit(*defender);
  EXPECT_FLOAT_EQ(defender->hp, 100) << "the deflector's side is safe now";
  shot->TriggerHit(*shooter);
  EXPECT_FLOAT_EQ(shooter->hp, 80);
  shot->TriggerHit(*bystander);
  EXPECT_FLOAT_EQ(bystander->hp, 100) << "the packet is not reset";
}

TEST_F(Defence, TheDeflectorTriggerActsOnlyWhileActiveAndOncePerActivation) {
  SceneObject* o = world.CreateObject("Deflector");
  AddBody(*o, {2, 2})->bodyType = RigidbodyType2D::Kinematic;
  o->GetComponent<BoxCollider2D>()->isTrigger = true;
  auto* deflector = o->AddComponent<BulletDeflector>();
  Bullet* enemyShot = MakeShot(Affinity::Enemy, {-6, 0});
  Bullet* ownShot = MakeShot(Affinity::Player, {-6, 0});
  Collider2D* enemyCollider = enemyShot->GetComponent<Collider2D>();
  Frames(1);
  deflector->TriggerEnter(*enemyCollider);
  EXPECT_EQ(enemyShot->affinity, Affinity::Enemy) << "inactive";
  deflector->Activate();
  deflector->TriggerEnter(*ownShot->GetComponent<Collider2D>());
  EXPECT_EQ(deflector->deflected, 0) << "its own side passes";
  deflector->TriggerEnter(*enemyCollider);
  EXPECT_EQ(deflector->deflected, 1);
  enemyShot->affinity = Affinity::Enemy;  // turned back by someone else: still remembered
  deflector->TriggerEnter(*enemyCollider);
  EXPECT_EQ(deflector->deflected, 1);
  deflector->Deactivate();
  EXPECT_TRUE(deflector->hitTargets.empty());
  EXPECT_FALSE(o->GetComponent<BoxCollider2D>()->IsEnabled());
  deflector->Activate();
  deflector->TriggerEnter(*enemyCollider);
  EXPECT_EQ(deflector->deflected, 2) << "a new activation forgets";
}

TEST_F(Defence, ARocketTouchingADeflectorIsTurnedNotSetOff) {
  SceneObject* o = world.CreateObject("Deflector");
  AddBody(*o, {2, 2})->bodyType = RigidbodyType2D::Kinematic;
  auto* area = o->GetComponent<BoxCollider2D>();
  area->isTrigger = true;
  auto* deflector = o->AddComponent<BulletDeflector>();
  deflector->isActive = true;
  SceneObject* r = world.CreateObject("Rocket");
  r->AddComponent<Rigidbody2D>()->gravityScale = 0;
  r->AddComponent<CircleCollider2D>()->isTrigger = true;
  r->AddComponent<ObjectRemover>();
  auto* rocket = r->AddComponent<BulletArea>();
  rocket->affinity = Affinity::Enemy;
  rocket->explosionRadius = 2;
  rocket->explosionEffect = Template(R"({"name": "Boom"})");
  Frames(1);
  // Whichever side of the contact is told first, the rocket goes back unexploded.
  rocket->TriggerContact(area);
  deflector->TriggerEnter(*r->GetComponent<Collider2D>());
  rocket->TriggerContact(area);
  EXPECT_EQ(rocket->affinity, Affinity::Player);
  EXPECT_EQ(CountRoots("Boom"), 0);
  EXPECT_FALSE(r->IsMarkedForDestroy());
}

TEST_F(Defence, ARenewedDeflectionLastsItsWholeDuration) {
  SceneObject* o = world.CreateObject("Deflector");
  o->AddComponent<BoxCollider2D>()->isTrigger = true;
  auto* deflector = o->AddComponent<BulletDeflector>();
  auto* action = world.CreateObject("Deflect")->AddComponent<ActionDeflect>();
  action->deflector = deflector;
  action->duration = 1;
  int completions = 0;
  action->OnComplete.Add([&] { ++completions; });
  Frames(1);
  action->Execute();
  EXPECT_TRUE(deflector->isActive);
  RunSeconds(0.6f);
  action->Execute();
  RunSeconds(0.6f);  // past the first use's end
  EXPECT_TRUE(deflector->isActive);
  EXPECT_EQ(completions, 0);
  RunSeconds(0.5f);
  EXPECT_FALSE(deflector->isActive);
  EXPECT_EQ(completions, 1);
}

TEST_F(Defence, TheAutoDeflectorDeflectsAboutItsChanceAndNotTwiceWithinItsMemory) {
  auto* deflector = world.CreateObject("Deflector")->AddComponent<BulletDeflector>();
  auto* autoDeflector = world.CreateObject("Auto")->AddComponent<AutoDeflector>();
  autoDeflector->deflector = deflector;
  autoDeflector->deflectChance = 0.25f;
  autoDeflector->resetCooldown = 100;
  std::vector<Bullet*> shots;
  for (int i = 0; i < 200; ++i) shots.push_back(MakeShot(Affinity::Enemy, {-6, 0}));
  Frames(1);
  int deflected = 0;
  for (Bullet* s : shots) {
    autoDeflector->TriggerEnter(*s->GetComponent<Collider2D>());
    deflected += s->affinity == Affinity::Player ? 1 : 0;
  }
  EXPECT_GT(deflected, 30);
  EXPECT_LT(deflected, 70);
  EXPECT_EQ(deflector->deflected, deflected) << "the deflector's own isActive does not matter";
  EXPECT_FLOAT_EQ(autoDeflector->currentEffectAlpha, 1);
  // A deflected one turned back to the enemy's side is still remembered.
  Bullet* again = nullptr;
  for (Bullet* s : shots)
    if (s->affinity == Affinity::Player) again = s;
  ASSERT_NE(again, nullptr);
  again->affinity = Affinity::Enemy;
  autoDeflector->deflectChance = 1;
  autoDeflector->TriggerEnter(*again->GetComponent<Collider2D>());
  EXPECT_EQ(again->affinity, Affinity::Enemy);
  // The flash fades over effectDuration.
  RunSeconds(0.5f);
  EXPECT_LE(autoDeflector->currentEffectAlpha, 0);
}

}  // namespace
}  // namespace tc::test
