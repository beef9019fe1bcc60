// Grabbing, carrying, weapon swings and throws: what the hand takes, both of two held units
// launched, ground and air forces, a second throw adding up, a broken weapon handing over.
#include "engine/physics/box_collider2d.h"
#include "game/grab/action_grab_throw.h"
#include "game/grab/condition_grabbed_object.h"
#include "game/grab/throwable_fragments.h"
#include "game/grab/throwable_unit.h"
#include "game/modifiers/object_remover.h"
#include "game/projectiles/bullet.h"
#include "game/skills/action_melee_attack.h"
#include "tests/game/modifiers/modifier_fixture.h"

namespace tc::test {
namespace {

// Fixture for a hand that grabs and throws. The hand hangs from the hero, and its Execute does two
// jobs: with nothing held it opens a grab window, with something held it launches the load after a
// short delay. Tests therefore go in the order of making units, running a frame, opening the
// window, passing colliders to TriggerEnter by hand, then throwing. Contacts passed in directly
// make the outcome independent of where the units stand.
class Grab : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    container = world.CreateObject("Projectiles");
    hero = MakeUnit("Hero", 500, Affinity::Player, {0, 0}, true);
    hero->isFacingRight = true;
    SceneObject* hand = world.CreateObject("Hand", &hero->object());
    hand->SetLocalPosition({1.5f, 1, 0});
    auto* box = hand->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->SetEnabled(false);
    grab = hand->AddComponent<ActionGrabThrow>();
    grab->grabDuration = 0.3f;
    grab->throwDelay = 0.1f;
    grab->launchForce = {6, 3};
    grab->inAirlaunchForce = {2, -4};
    grab->cantGrabDamage.damage = 5;
    swing = world.CreateObject("Swing", &hero->object())->AddComponent<Skill>();
    grab->weaponSwing = swing;
  }

  /// A grabbable unit: body, collider, a disabled bullet with a (1, 0) launch force and a
  /// remover that kills it; optionally a weapon with its own hitbox.
  ThrowableUnit* MakeThrowable(const std::string& name, Affinity side = Affinity::Enemy, bool weapon = false) {
    // Spawned at (5, -3), away from the hand at (1.5, 1), so a unit is taken when a test passes
    // its collider in and not through a chance overlap.
    UnitBase* u = MakeUnit(name, 40, side, {5, -3}, true);
    auto* bullet = u->object().AddComponent<Bullet>();
    // Not zero on purpose: the throw's force is added to this one, so a ground throw of (6, 3)
    // must give (7, 3). A throw that replaced the force would show up as 6.
    bullet->launchForce = {1, 0};
    bullet->damage.damage = 25;
    bullet->SetEnabled(false);
    u->object().AddComponent<ObjectRemoverDead>();
    auto* t = u->object().AddComponent<ThrowableUnit>();
    // Colliders listed here turn into triggers while the unit is held, which the first test checks
    // on this same box.
    t->collidersToTrigger.emplace_back(u->GetComponent<BoxCollider2D>());
    if (weapon) {
      t->isWeaponable = true;
      t->meleeAttack = world.CreateObject("Club", &u->object())->AddComponent<ActionMeleeAttack>();
      t->damageTakenPerSwing.damage = 15;
      // A held unit is invulnerable, so without this flag the wear of each swing would be ignored
      // and the weapon would never break.
      t->damageTakenPerSwing.ignoreInvulnerable = true;
    }
    return t;
  }
  Collider2D& ColliderOf(ThrowableUnit* t) { return *t->GetComponent<Collider2D>(); }
  // Needs an empty hand, because Execute with something held throws it instead. The ASSERT leaves
  // only this helper when it fails; the calling test goes on.
  void OpenWindow() {
    grab->Execute();
    Frames(2);
    ASSERT_TRUE(grab->isActiveGrab);
  }
  // Needs something held, otherwise Execute opens a window. The 0.15 s outlast the 0.1 s
  // throwDelay, so the launch has happened on return.
  void ThrowNow() {
    grab->Execute();
    RunSeconds(0.15f);
  }

  SceneObject* container = nullptr;
  UnitBase* hero = nullptr;
  ActionGrabThrow* grab = nullptr;
  Skill* swing = nullptr;
};

TEST_F(Grab, AThrowOfTwoHeldUnitsLaunchesBoth) {
  grab->grabLimit = 2;
  ThrowableUnit* a = MakeThrowable("A");
  ThrowableUnit* b = MakeThrowable("B");
  UnitBase* target = MakeUnit("Target", 100, Affinity::Enemy, {8, 0}, true);
  Frames(1);
  OpenWindow();
  grab->TriggerEnter(ColliderOf(a));
  // A second contact with a held unit must not use up another slot. If it did, the limit of 2
  // would be reached here and b refused; the count would still read 2, but b's parent below would
  // be wrong.
  grab->TriggerStay(ColliderOf(a));  // already held
  grab->TriggerEnter(ColliderOf(b));
  EXPECT_EQ(grab->grabbedObjectCount, 2);
  for (ThrowableUnit* t : {a, b}) {
    SCOPED_TRACE(t->object().name);
    EXPECT_EQ(t->object().parent(), &grab->object());
    EXPECT_EQ(t->body->bodyType, RigidbodyType2D::Kinematic);
    EXPECT_TRUE(t->unitBase->isInvulnerable);
    EXPECT_TRUE(t->GetComponent<BoxCollider2D>()->isTrigger);
  }
  // Longer than the 0.3 s grabDuration.
  RunSeconds(0.4f);  // the window closes; the units stay held
  EXPECT_FALSE(grab->isActiveGrab);
  EXPECT_EQ(grab->grabbedObjectCount, 2);

  ThrowNow();
  EXPECT_EQ(grab->grabbedObjectCount, 0);
  EXPECT_TRUE(grab->thrownUnits.empty());
  for (ThrowableUnit* t : {a, b}) {
    SCOPED_TRACE(t->object().name);
    EXPECT_EQ(t->object().parent(), container);
    EXPECT_EQ(t->body->bodyType, RigidbodyType2D::Dynamic);
    EXPECT_TRUE(t->bulletWhenThrown->IsEnabled());
    EXPECT_EQ(t->bulletWhenThrown->affinity, Affinity::Player) << "it fights for the thrower";
    // 1 from the bullet plus 6 from launchForce; vertically 0 + 3.
    EXPECT_FLOAT_EQ(t->bulletWhenThrown->launchForce.x, 7);
    EXPECT_FLOAT_EQ(t->bulletWhenThrown->launchForce.y, 3);
    EXPECT_GT(t->body->velocity().x, 0);
  }
  // A thrown unit harms what it hits and dies doing so.
  a->bulletWhenThrown->TriggerHit(*target);
  // 100 less the bullet's 25.
  EXPECT_FLOAT_EQ(target->hp, 75);
  EXPECT_TRUE(a->unitBase->isDead);
}

TEST_F(Grab, TheHandTakesThrowablesUpToItsLimitAndHitsTheRest) {
  ThrowableUnit* first = MakeThrowable("First");
  ThrowableUnit* second = MakeThrowable("Second");
  ThrowableUnit* ally = MakeThrowable("AllyCrate", Affinity::Player);
  UnitBase* plainAlly = MakeUnit("PlainAlly", 40, Affinity::Player, {5, -3}, true);
  UnitBase* plainEnemy = MakeUnit("PlainEnemy", 40, Affinity::Enemy, {5, -3}, true);
  Frames(1);
  OpenWindow();
  grab->TriggerEnter(ColliderOf(first));
  grab->TriggerEnter(ColliderOf(second));  // hands full
  EXPECT_EQ(grab->grabbedObjectCount, 1);
  // 40 - 5: the refused unit takes the hit.
  EXPECT_FLOAT_EQ(second->unitBase->hp, 35) << "cantGrabDamage instead";
  grab->TriggerStay(ColliderOf(second));
  EXPECT_FLOAT_EQ(second->unitBase->hp, 35) << "once per window";
  grab->TriggerEnter(*plainAlly->GetComponent<Collider2D>());
  EXPECT_FLOAT_EQ(plainAlly->hp, 40) << "its own side is not hit";
  grab->TriggerEnter(*plainEnemy->GetComponent<Collider2D>());
  EXPECT_FLOAT_EQ(plainEnemy->hp, 35);

  ThrowNow();
  EXPECT_TRUE(first->isThrown);
  // The wait also keeps the next window apart from this throw; units already hit in one window can
  // be hit again in another.
  RunSeconds(1);  // out of reach of the hand, which would take it again
  OpenWindow();
  grab->TriggerEnter(ColliderOf(ally));
  EXPECT_EQ(grab->grabbedObjectCount, 1) << "a throwable of its own side can be grabbed";
  EXPECT_TRUE(ally->isHeld);

  // Outside a window nothing is taken.
  ThrowNow();
  RunSeconds(0.4f);
  ThrowableUnit* late = MakeThrowable("Late");
  Frames(1);
  grab->TriggerEnter(ColliderOf(late));
  EXPECT_EQ(grab->grabbedObjectCount, 0);
  // Full health shows that the contact was ignored altogether, neither grabbed nor hit with
  // cantGrabDamage.
  EXPECT_FLOAT_EQ(late->unitBase->hp, 40);
}

TEST_F(Grab, ThrowForcesFollowGroundFacingAndAddUpOverTwoThrows) {
  SceneObject* checkObject = world.CreateObject("GroundCheck", &hero->object());
  auto* ground = checkObject->AddComponent<GroundChecker>();
  struct Case {
    const char* name;
    bool useGroundCheck;
    bool facingRight;
    Vec2 expected;  // bullet force (1, 0) + the throw's
  };
  // The throw adds (6, 3) on the ground and (2, -4) in the air. Facing left mirrors only the
  // throw's horizontal part, not the bullet's own: 1 - 2 = -1, while -4 stays.
  const Case cases[] = {
      {"on the ground, no checker", false, true, {7, 3}},
      {"in the air", true, true, {3, -4}},
      {"facing left, in the air", true, false, {-1, -4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grab->onGroundCheck = c.useGroundCheck ? Ref<GroundChecker>(ground) : Ref<GroundChecker>();
    hero->isFacingRight = c.facingRight;
    // A fresh unit each round, since forces stay on the bullet and would add up across the cases.
    ThrowableUnit* t = MakeThrowable("T");
    Frames(1);
    OpenWindow();
    grab->TriggerEnter(ColliderOf(t));
    // Set just before the throw in every case. The first case has no checker linked to the hand,
    // so this value cannot reach it and the ground force applies.
    ground->onGround = false;
    ThrowNow();
    EXPECT_FLOAT_EQ(t->bulletWhenThrown->launchForce.x, c.expected.x);
    EXPECT_FLOAT_EQ(t->bulletWhenThrown->launchForce.y, c.expected.y);
    RunSeconds(0.4f);
  }

  // A unit that survives its throw and is grabbed again is launched with both throws' forces.
  grab->onGroundCheck = {};
  hero->isFacingRight = true;
  ThrowableUnit* twice = MakeThrowable("Twice");
  Frames(1);
  for (int i = 0; i < 2; ++i) {
    OpenWindow();
    grab->TriggerEnter(ColliderOf(twice));
    ThrowNow();
    RunSeconds(0.4f);
  }
  // 1 + 6 + 6 = 13 across, 0 + 3 + 3 = 6 up.
  EXPECT_FLOAT_EQ(twice->bulletWhenThrown->launchForce.x, 13);
  EXPECT_FLOAT_EQ(twice->bulletWhenThrown->launchForce.y, 6);
}

TEST_F(Grab, ThrowSpreadChangesOnlyTheVerticalPartWithinItsBounds) {
  // With a vertical launch force of 3, a spread of 2 allows 1 to 5; the zero keeps the horizontal
  // part at exactly 7.
  grab->throwSpread = {0, 2};
  grab->grabLimit = 8;
  std::vector<ThrowableUnit*> units;
  for (int i = 0; i < 8; ++i) units.push_back(MakeThrowable("U" + std::to_string(i)));
  Frames(1);
  OpenWindow();
  for (ThrowableUnit* t : units) grab->TriggerEnter(ColliderOf(t));
  ThrowNow();
  // Becomes true once one unit's vertical force differs from the first unit's, so a spread that is
  // never applied, or is shared by the whole load, fails the test.
  bool varied = false;
  for (ThrowableUnit* t : units) {
    EXPECT_FLOAT_EQ(t->bulletWhenThrown->launchForce.x, 7);
    EXPECT_GE(t->bulletWhenThrown->launchForce.y, 1);
    EXPECT_LE(t->bulletWhenThrown->launchForce.y, 5);
    varied = varied || t->bulletWhenThrown->launchForce.y != units[0]->bulletWhenThrown->launchForce.y;
  }
  EXPECT_TRUE(varied);
}

TEST_F(Grab, ABrokenWeaponHandsOverToTheNextWeaponHeld) {
  grab->grabLimit = 3;
  ThrowableUnit* club = MakeThrowable("Club", Affinity::Enemy, true);
  ThrowableUnit* crate = MakeThrowable("Crate");
  ThrowableUnit* spare = MakeThrowable("Spare", Affinity::Enemy, true);
  auto* armed = world.CreateObject("Armed")->AddComponent<ConditionWeaponized>();
  armed->grabThrow = grab;
  armed->isWeaponed = true;
  Frames(1);
  OpenWindow();
  grab->TriggerEnter(ColliderOf(club));
  grab->TriggerEnter(ColliderOf(crate));
  grab->TriggerEnter(ColliderOf(spare));
  // Two weapons are held but only the first one taken drives the swing. ASSERT, because the next
  // line indexes the list.
  ASSERT_EQ(swing->actions.size(), 1u);
  EXPECT_EQ(swing->actions[0].Get(), club->meleeAttack.Get());
  EXPECT_EQ(club->meleeAttack->affinity, Affinity::Player) << "the held hitbox fights for the grabber";
  EXPECT_EQ(armed->CheckCondition(), 1);

  // Swings wear the held weapon down through its invulnerability until it breaks.
  for (int i = 0; i < 3; ++i) club->meleeAttack->Complete();
  EXPECT_TRUE(club->unitBase->isDead);
  EXPECT_EQ(grab->grabbedObjectCount, 2);
  ASSERT_EQ(swing->actions.size(), 1u);
  // The crate was grabbed earlier than the spare but is no weapon, so the handover must skip it.
  EXPECT_EQ(swing->actions[0].Get(), spare->meleeAttack.Get());
  EXPECT_TRUE(grab->isWeaponized);

  // Killed directly, not worn down by swings: any death of the held weapon must release it. Only
  // the crate is left, so the swing ends up with no action.
  spare->unitBase->Die();
  EXPECT_EQ(grab->grabbedObjectCount, 1);
  EXPECT_TRUE(swing->actions.empty());
  EXPECT_FALSE(grab->isWeaponized);
  EXPECT_EQ(armed->CheckCondition(), 0);
}

TEST_F(Grab, BuildingFragmentsCanBeCarriedAndThrown) {
  auto* addon = world.CreateObject("Building")->AddComponent<ThrowableFragments>();
  addon->throwDamage = 20;
  // Made with MakeUnit, so it has no bullet or ThrowableUnit of its own; both must come from the
  // addon.
  UnitBase* piece = MakeUnit("Fragment", 8, Affinity::Enemy, {5, -3}, true);
  SceneObject* dust = world.CreateObject("Dust");  // not a unit: left alone
  addon->OnFragmentsGenerated({&piece->object(), dust});
  auto* t = piece->GetComponent<ThrowableUnit>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(dust->GetComponent<ThrowableUnit>(), nullptr);
  Bullet* b = piece->GetComponent<Bullet>();
  ASSERT_NE(b, nullptr);
  // The bullet stays off until the throw, as on an ordinary throwable.
  EXPECT_FALSE(b->IsEnabled());
  UnitBase* target = MakeUnit("Target", 100, Affinity::Enemy, {9, 0}, true);
  Frames(1);
  OpenWindow();
  grab->TriggerEnter(ColliderOf(t));
  ASSERT_TRUE(t->isHeld);
  ThrowNow();
  EXPECT_TRUE(b->IsEnabled());
  EXPECT_EQ(b->affinity, Affinity::Player);
  b->TriggerHit(*target);
  // 100 less the addon's throwDamage of 20, which shows that it reached the bullet.
  EXPECT_FLOAT_EQ(target->hp, 80);
}

}  // namespace
}  // namespace tc::test
