// What a hit comes from, as the hero's damage ledger names it: every kind of attack that can end
// a run must name its own object, also the ones whose push has no source (the rival rex's claws,
// a terrain hazard, a blast, a pull), or the run's end is reported as "none".
#include <functional>

#include "engine/physics/collision2d.h"
#include "game/grab/action_grab_throw.h"
#include "game/modifiers/damage_on_hit.h"
#include "game/projectiles/action_aoe_damage.h"
#include "game/skills/action_suck.h"
#include "game/units/damage_ledger.h"
#include "tests/game/modifiers/modifier_fixture.h"

namespace tc::test {
namespace {

class HitOrigin : public WorldTest {
 public:
  void SetUp() override {
    WorldTest::SetUp();
    Place(0);
  }
  /// A hero with a ledger at `x` and a foe standing 3 units right of it.
  void Place(float x) {
    hero = MakeUnit("Hero", 100, Affinity::Player, {x, 0}, true);
    ledger = hero->object().AddComponent<DamageLedger>();
    foe = MakeUnit("Foe", 100, Affinity::Enemy, {x + 3, 0});
  }
  /// The attack's object, on the foe, standing right of the hero.
  SceneObject* Attack(const char* name) { return world.CreateObject(name, &foe->object()); }
  Collider2D& HeroCollider() const { return *hero->GetComponent<Collider2D>(); }

  UnitBase* hero = nullptr;
  UnitBase* foe = nullptr;
  DamageLedger* ledger = nullptr;
};

TEST_F(HitOrigin, AKillingHitOfEveryKindOfAttackNamesTheAttacksObject) {
  const struct {
    const char* name;
    std::function<std::function<void()>(HitOrigin&, SceneObject&)> make;  // returns the strike
  } cases[] = {
      {"Claws",  // a grab that cannot take the hero hits it instead
       [](HitOrigin& t, SceneObject& o) -> std::function<void()> {
         auto* claws = o.AddComponent<ActionGrabThrow>();
         claws->cantGrabDamage = Damage(250, {8, 4});
         return [&t, claws] {
           claws->isActiveGrab = true;
           claws->TriggerStay(t.HeroCollider());
         };
       }},
      {"Danger",  // a hazard's contact damage
       [](HitOrigin& t, SceneObject& o) -> std::function<void()> {
         auto* hazard = o.AddComponent<DamageOnHit>();
         hazard->damage = Damage(250);
         hazard->affinity = Affinity::Enemy;
         return [&t, hazard] {
           Collision2D c;
           c.collider = &t.HeroCollider();
           c.rigidbody = t.hero->GetComponent<Rigidbody2D>();
           hazard->CollisionEnter(c);
         };
       }},
      {"Blast",
       [](HitOrigin&, SceneObject& o) -> std::function<void()> {
         auto* blast = o.AddComponent<ActionAoeDamage>();
         blast->damage = Damage(250);
         blast->explosionRadius = 5;
         return [blast] { blast->Execute(); };
       }},
      {"Pull",
       [](HitOrigin& t, SceneObject& o) -> std::function<void()> {
         auto* pull = o.AddComponent<ActionSuck>();
         pull->damage = Damage(250);
         return [&t, pull] {
           pull->Execute();
           pull->TriggerEnter(t.HeroCollider());
         };
       }},
  };
  float x = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Place(x += 100);  // far from the others, out of every blast
    SceneObject* attack = Attack(c.name);
    const std::function<void()> strike = c.make(*this, *attack);
    Frames(1);
    strike();
    EXPECT_TRUE(hero->isDead);
    EXPECT_EQ(ledger->lastSource, c.name);
    EXPECT_EQ(ledger->endedBy, c.name);
    EXPECT_EQ(ledger->hitsBySource.count("none"), 0u);
  }
}

TEST_F(HitOrigin, TheClawsNamingThemselvesStillPushTheHeroTheConfiguredWay) {
  // Their packet has no push source: the hero, left of the claws, is pushed along +x as before.
  auto* claws = Attack("Claws")->AddComponent<ActionGrabThrow>();
  claws->cantGrabDamage = Damage(10, {8, 4});
  Frames(1);
  claws->isActiveGrab = true;
  claws->TriggerStay(HeroCollider());
  EXPECT_EQ(ledger->lastSource, "Claws");
  Frames(1);
  EXPECT_GT(hero->GetComponent<Rigidbody2D>()->velocity().x, 0);
}

TEST_F(HitOrigin, ADeathNoHitDealtIsNotPutOnTheLastHit) {
  Frames(1);
  Damage rocket(30);
  rocket.source = Attack("Rocket");
  rocket.Apply(*hero);
  ASSERT_FALSE(hero->isDead);
  hero->Die();  // the run given up, say
  EXPECT_EQ(ledger->endedBy, "none");
  EXPECT_FLOAT_EQ(ledger->bySource["Rocket"], 30);
}

TEST_F(HitOrigin, AHitThatAHealOutlivesDoesNotCountAsTheKillingOne) {
  // A heal in the same hit brings the unit back; a later death without a hit is no one's.
  hero->OnTakeDamageValue.Add([this](float) {
    if (hero->hp <= 0) hero->GainHealth(50);
  });
  Frames(1);
  Damage crush(100);
  crush.source = Attack("Crusher");
  crush.Apply(*hero);
  ASSERT_FALSE(hero->isDead);
  hero->Die();
  EXPECT_EQ(ledger->endedBy, "none");
}

}  // namespace
}  // namespace tc::test
