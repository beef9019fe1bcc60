// The melee swing on real physics: one hit per swing, sides, hit effects by result, the
// hitbox's life, and damage reports flowing on to lifesteal.
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/skills/action_melee_attack.h"
#include "game/skills/mod_lifesteal.h"
#include "skill_fixture.h"

namespace tc::test {
namespace {

// Sets up an attacker whose skill swings a trigger hitbox, and checks what the swing does to units
// placed in its way. Execute switches the hitbox on, the physics steps of the following frames
// find the overlapping units, and the weapon life or Deactivate switches it off again. Tests
// therefore run frames between a swing and its checks. They call Execute on the action directly,
// except where the skill's own completion or its damage reports matter, which need a real Use.
class MeleeTest : public SkillTest {
 protected:
  void SetUp() override {
    // Has to come first, since it creates the unit and the skill object used below. It also puts
    // the unit on the Enemy side, which the next line replaces.
    SkillTest::SetUp();
    unit->affinity = Affinity::Player;
    unit->isFacingRight = true;
    attackerBody = AddBody(unit->object());
    SceneObject* hitboxObject = world.CreateObject("Hitbox", skillObject);
    // The box is one unit wide, so it begins at 0.7 and stays clear of the attacker's own
    // collider, which ends at 0.5.
    hitboxObject->SetLocalPosition({1.2f, 0, 0});
    hitbox = hitboxObject->AddComponent<BoxCollider2D>();
    hitbox->isTrigger = true;
    hitbox->SetEnabled(false);
    melee = hitboxObject->AddComponent<ActionMeleeAttack>();
    melee->damage.damage = 10;
    skill->actions.emplace_back(melee);
    // The effects are referred to by address, so they are members that outlive the test body, not
    // locals of this method.
    spark.root = Json::parse(R"({"name": "Spark"})");
    fizzle.root = Json::parse(R"({"name": "Fizzle"})");
    melee->hitEffect = AssetRef<ObjectTemplate>(&spark);
    melee->weakHitEffect = AssetRef<ObjectTemplate>(&fizzle);
  }

  // Without gravity or rotation a body stays where the test puts it, so only hits and explicit
  // moves change its position.
  Rigidbody2D* AddBody(SceneObject& o) {
    auto* body = o.AddComponent<Rigidbody2D>();
    body->gravityScale = 0;
    body->freezeRotation = true;
    o.AddComponent<BoxCollider2D>();
    return body;
  }
  /// A unit of `side` standing inside the hitbox (x 0.7 to 1.7).
  UnitBase* MakeTarget(const std::string& name, Affinity side, float hp = 100, float x = 1.5f) {
    SceneObject* o = world.CreateObject(name);
    o->SetPosition({x, 0, 0});
    auto* u = o->AddComponent<UnitBase>();
    u->hp = u->maxHp = hp;
    u->affinity = side;
    AddBody(*o);
    return u;
  }
  // Looks only at root objects and leaves out those already marked for destruction.
  int Count(const std::string& name) const {
    int n = 0;
    for (SceneObject* r : world.roots())
      if (r->name == name && !r->IsMarkedForDestroy()) ++n;
    return n;
  }

  Rigidbody2D* attackerBody = nullptr;
  BoxCollider2D* hitbox = nullptr;
  ActionMeleeAttack* melee = nullptr;
  ObjectTemplate spark, fizzle;
};

TEST_F(MeleeTest, OneSwingHitsAUnitThatStaysInsideOnceAndTheNextSwingAgain) {
  UnitBase* target = MakeTarget("Enemy", Affinity::Enemy);
  Frames(1);
  melee->Execute();
  Frames(70);  // the whole weapon life (1 s) and beyond, with the target inside throughout
  // The target overlapped the hitbox for the whole swing yet lost 10 only once. The second Execute
  // starts a new hit list and brings it to 80.
  EXPECT_FLOAT_EQ(target->hp, 90);
  EXPECT_FALSE(melee->isActive);
  EXPECT_FALSE(hitbox->IsEnabled());
  melee->Execute();
  Frames(10);
  EXPECT_FLOAT_EQ(target->hp, 80);
}

TEST_F(MeleeTest, AStillTargetIsHitEvenAfterBothBodiesFellAsleep) {
  UnitBase* target = MakeTarget("Enemy", Affinity::Enemy);
  // Resting bodies may be put to sleep by the physics, which then stops updating their contacts.
  // Switching the hitbox on has to find the overlap all the same.
  Frames(180);  // three seconds at rest
  melee->Execute();
  Frames(5);
  EXPECT_FLOAT_EQ(target->hp, 90);
}

TEST_F(MeleeTest, UnitsOfTheSwingsSideAndBodilessCollidersAreIgnored) {
  UnitBase* friendly = MakeTarget("Friend", Affinity::Player);
  SceneObject* post = world.CreateObject("Post");
  // Well inside the hitbox, so the missing body is the only reason the post is spared.
  post->SetPosition({1.2f, 0.3f, 0});
  post->AddComponent<UnitBase>()->hp = 100;  // a unit without a body cannot be swung at
  post->AddComponent<BoxCollider2D>()->size = {0.2f, 0.2f};
  Frames(1);
  EXPECT_EQ(melee->affinity, Affinity::Player);  // taken from the owner
  melee->Execute();
  Frames(10);
  EXPECT_FLOAT_EQ(friendly->hp, 100);
  EXPECT_FLOAT_EQ(post->GetComponent<UnitBase>()->hp, 100);
}

TEST_F(MeleeTest, HitEffectsFollowTheResult) {
  struct Case {
    const char* name;
    float raw, armor;
    bool invulnerable;
    int strong, weak;
    float scale;
  };
  // Columns are raw damage, armour, invulnerability, expected strong and weak effects, and the
  // strong effect's scale. Armour above the raw damage, 5 against 10, still lets a weak hit
  // through, while an invulnerable unit shows neither effect.
  const Case cases[] = {{"AHundredIsStrongAtOneAndAHalf", 100, 0, false, 1, 0, 1.5f},
                        {"ExactlyOneIsWeak", 1, 0, false, 0, 1, 1},
                        {"HalfAPointThroughArmourIsWeak", 5, 10, false, 0, 1, 1},
                        {"AnInvulnerableUnitShowsNothing", 50, 0, true, 0, 0, 1}};
  float y = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With 1000 health even the hit of 100 cannot kill the target and change the outcome.
    UnitBase* target = MakeTarget(c.name, Affinity::Enemy, 1000);
    target->armor = c.armor;
    target->isInvulnerable = c.invulnerable;
    // Each case on its own row, so earlier targets stay out of the hitbox.
    y += 10;
    unit->object().SetPosition({0, y, 0});
    target->object().SetPosition({1.5f, y, 0});
    melee->damage.damage = c.raw;
    Frames(2);
    // Effects of earlier cases may still be in the world, so each case compares the counts before
    // and after its own swing.
    const int strongBefore = Count("Spark"), weakBefore = Count("Fizzle");
    melee->Execute();
    Frames(3);
    melee->Deactivate();
    EXPECT_EQ(Count("Spark") - strongBefore, c.strong);
    EXPECT_EQ(Count("Fizzle") - weakBefore, c.weak);
    if (c.strong > 0) {
      SceneObject* fx = world.FindRoot("Spark");
      ASSERT_NE(fx, nullptr);
      EXPECT_EQ(fx->localScale(), (Vec3{c.scale, c.scale, 1}));
      // The effect appears at the target's centre, 1.5, and not at the hitbox's, 1.2.
      EXPECT_FLOAT_EQ(fx->position().x, 1.5f);
      world.Destroy(fx);
    }
  }
}

TEST_F(MeleeTest, ActivationDelayHoldsTheHitboxBack) {
  UnitBase* target = MakeTarget("Enemy", Affinity::Enemy);
  melee->activationDelay = 0.3f;
  Frames(1);
  melee->Execute();
  Frames(12);  // 0.2 s
  EXPECT_FALSE(melee->isActive);
  EXPECT_FLOAT_EQ(target->hp, 100);
  // Now 0.4 s have passed, beyond the delay of 0.3.
  Frames(12);
  EXPECT_TRUE(melee->isActive);
  EXPECT_FLOAT_EQ(target->hp, 90);
}

TEST_F(MeleeTest, AWeaponLifeOfZeroStaysLiveAndNeverCompletes) {
  melee->weaponLife = 0;
  Frames(1);
  int completes = 0;
  melee->OnComplete.Add([&] { ++completes; });
  melee->Execute();
  Frames(300);
  EXPECT_TRUE(melee->isActive);
  EXPECT_TRUE(hitbox->IsEnabled());
  EXPECT_EQ(completes, 0);
}

TEST_F(MeleeTest, ASwingStoppedEarlyStaysLiveUntilItsOwnSwitchOff) {
  // At x 6 the target cannot be hit before the skill is stopped, so the later damage proves that
  // the hitbox outlived the use.
  UnitBase* target = MakeTarget("Enemy", Affinity::Enemy, 100, 6);  // out of reach for now
  melee->weaponLife = 0.5f;
  Frames(1);
  int* completions = CountCompletions();
  ASSERT_TRUE(skill->Use());
  Frames(6);
  skill->Stop();
  EXPECT_EQ(*completions, 1);
  EXPECT_TRUE(melee->isActive);
  target->object().SetPosition({1.5f, 0, 0});
  Frames(6);
  EXPECT_FLOAT_EQ(target->hp, 90);
  // Brings the total to 42 frames, or 0.7 s, past the weapon life of 0.5 s.
  Frames(30);
  EXPECT_FALSE(melee->isActive);
  EXPECT_EQ(*completions, 1);  // the late Deactivate completes the action, not the skill
}

TEST_F(MeleeTest, ANewSwingWhileLiveStartsOverWithAFreshHitList) {
  UnitBase* target = MakeTarget("Enemy", Affinity::Enemy);
  melee->weaponLife = 0.5f;
  Frames(1);
  melee->Execute();
  Frames(24);  // 0.4 s
  EXPECT_FLOAT_EQ(target->hp, 90);
  melee->Execute();
  // At 0.8 s the first swing's end at 0.5 s is past, while the second swing, begun at 0.4 s, runs
  // until 0.9 s.
  Frames(24);  // past the first swing's switch-off, which was cancelled
  EXPECT_TRUE(melee->isActive);
  EXPECT_FLOAT_EQ(target->hp, 80);
}

TEST_F(MeleeTest, HitsPushAwayFromTheHitbox) {
  UnitBase* target = MakeTarget("Enemy", Affinity::Enemy);
  melee->damage.hitForce = {5, 2};
  Frames(1);
  melee->Execute();
  Frames(3);
  Rigidbody2D* body = target->object().GetComponent<Rigidbody2D>();
  EXPECT_GT(body->velocity().x, 4);  // the target's centre is right of the hitbox's
  EXPECT_GT(body->velocity().y, 1.5f);
}

TEST_F(MeleeTest, DamageReportsFlowThroughTheSkillToLifesteal) {
  UnitBase* target = MakeTarget("Enemy", Affinity::Enemy, 100);
  // Leaves room below the maximum of 100, so the heal of 10 is not cut off. A fifth of the maximum
  // health instead of the damage would give 40, not 30.
  unit->hp = 20;
  auto* steal = skillObject->AddComponent<ModLifesteal>();
  steal->healAmount = 20;
  steal->regenType = NumberType::Percentage;
  melee->damage.damage = 50;
  std::vector<float> actionReports;
  melee->OnDamageDealt.Add([&](float v) { actionReports.push_back(v); });
  Frames(1);
  EXPECT_EQ(steal->target.Get(), unit);
  EXPECT_EQ(steal->skill.Get(), skill);
  ASSERT_TRUE(skill->Use());
  Frames(5);
  EXPECT_FLOAT_EQ(target->hp, 50);
  EXPECT_EQ(actionReports, (std::vector<float>{50}));
  EXPECT_FLOAT_EQ(unit->hp, 30);  // 20 percent of 50
}

TEST_F(MeleeTest, BodyStopKeepsAFifthOfTheHorizontalSpeed) {
  Frames(2);
  // Set after the frames, so no physics step can alter the speed before BodyStop scales x from 10
  // to 2.
  attackerBody->SetVelocity({10, 3});
  melee->BodyStop();
  EXPECT_NEAR(attackerBody->velocity().x, 2, 1e-5f);
  EXPECT_NEAR(attackerBody->velocity().y, 3, 1e-5f);
}

}  // namespace
}  // namespace tc::test
