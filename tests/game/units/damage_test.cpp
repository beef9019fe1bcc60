// Damage packets and UnitBase.TakeDamage: armour, the raw-damage kill rule, protection, the
// one-hit-per-packet rule and the order of a unit's events.
#include "engine/physics/rigidbody2d.h"
#include "unit_fixture.h"

namespace tc::test {
namespace {

using Events = std::vector<std::string>;

// One row of the armour table. The taken amount is both what Apply returns and what the unit
// loses, so it is never more than the hit points it had.
struct ArmourCase {
  const char* name;
  float hp, armor, raw;
  bool ignoreArmor;
  float taken;
  bool dies;
};

class DamageArmour : public UnitTest, public ::testing::WithParamInterface<ArmourCase> {};

TEST_P(DamageArmour, TakesTheReducedAmountUnlessRawDamageExceedsHitPoints) {
  const ArmourCase& c = GetParam();
  UnitBase* u = MakeUnit("Target", c.hp, c.armor);
  Damage hit(c.raw);
  hit.ignoreArmor = c.ignoreArmor;
  EXPECT_FLOAT_EQ(hit.Apply(*u), c.taken) << c.name;
  EXPECT_FLOAT_EQ(u->hp, c.hp - c.taken) << c.name;
  EXPECT_EQ(u->isDead, c.dies) << c.name;
}

// Armour is subtracted from the raw amount, so 30 against 25 costs 5. A negative result becomes
// 0.5 (5 against 10), while an exact 0 stays 0. Raw damage strictly above the hit points skips
// armour and takes them all: 30 kills a unit with 20, but a unit with exactly 30 loses only 5. The
// last row dies although 0.4 is below its 0.5, because the half point minimum is enough to finish
// it.
INSTANTIATE_TEST_SUITE_P(
    Table, DamageArmour,
    ::testing::Values(ArmourCase{"ArmourAboveRawStillCostsHalfAPoint", 100, 10, 5, false, 0.5f, false},
                      ArmourCase{"ArmourEqualToRawCostsNothing", 100, 5, 5, false, 0, false},
                      ArmourCase{"RawAboveHitPointsKillsThroughArmour", 20, 25, 30, false, 20, true},
                      ArmourCase{"RawBelowHitPointsIsReducedByArmour", 40, 25, 30, false, 5, false},
                      ArmourCase{"RawEqualToHitPointsIsStillReduced", 30, 25, 30, false, 5, false},
                      ArmourCase{"IgnoreArmorTakesTheRawAmount", 100, 10, 5, true, 5, false},
                      ArmourCase{"ExactKillWithoutArmour", 30, 0, 30, false, 30, true},
                      ArmourCase{"TinyArmouredHitCanFinishAUnit", 0.5f, 10, 0.4f, false, 0.5f, true}),
    [](const ::testing::TestParamInfo<ArmourCase>& p) { return std::string(p.param.name); });

// Raw 25 is above the 10 hit points, so armour is skipped and 10 is taken. Stagger is reported
// even when resistance wins, here 20 - 30 = -10. Death handlers still see isDead as false, and the
// flag is set only after them.
TEST_F(UnitTest, EventsComeInOrderAndDeathIsRaisedBeforeIsDead) {
  UnitBase* u = MakeUnit("Target", 10, 2);
  u->staggerResist = 30;
  UnitEvents ev(*u);
  Damage hit(25);
  hit.staggerDamage = 20;
  EXPECT_FLOAT_EQ(hit.Apply(*u), 10);
  EXPECT_EQ(ev.log, (Events{"TakeDamage 25", "TakeDamageValue 10", "StaggerValue -10", "Death isDead=false"}));
  EXPECT_TRUE(u->isDead);
}

// The resistance is read before OnTakeDamage is raised, giving 150 - 10 = 140. Read afterwards it
// would give 150 - 1000 = -850.
TEST_F(UnitTest, StaggerIsJudgedAsThingsStoodWhenThePacketArrived) {
  UnitBase* u = MakeUnit("Target", 100);
  u->staggerResist = 10;
  // A listener of OnTakeDamage that hardens the unit does not soften this very hit.
  u->OnTakeDamage.Add([u](Damage&) { u->staggerResist = 1000; });
  float reported = 0;
  u->OnStaggerValue.Add([&](float v) { reported = v; });
  Damage hit(1);
  hit.staggerDamage = 150;
  hit.Apply(*u);
  EXPECT_FLOAT_EQ(reported, 140);
}

TEST_F(UnitTest, APacketHitsEachUnitOnceUntilReset) {
  UnitBase* u = MakeUnit("Target", 100);
  Damage hit(10);
  int dealt = 0;
  hit.OnDealDamage.Add([&](float) { ++dealt; });
  UnitEvents ev(*u);
  EXPECT_FLOAT_EQ(hit.Apply(*u), 10);
  // Cleared so that the check below sees only what the second Apply raises.
  ev.log.clear();
  // -1 means the packet was refused, which differs from 0, a hit that armour took whole.
  EXPECT_FLOAT_EQ(hit.Apply(*u), -1);
  EXPECT_TRUE(ev.log.empty());
  EXPECT_EQ(dealt, 1);
  EXPECT_FLOAT_EQ(u->hp, 90);
  // Reset forgets the units already hit, so the same packet can land again.
  hit.Reset();
  EXPECT_FLOAT_EQ(hit.Apply(*u), 10);
  EXPECT_EQ(dealt, 2);
}

TEST_F(UnitTest, OneHitListsEveryUnitItTouches) {
  UnitBase* a = MakeUnit("A", 100);
  UnitBase* b = MakeUnit("B", 100);
  Damage hit(10);
  EXPECT_GT(hit.Apply(*a), -1);
  EXPECT_GT(hit.Apply(*b), -1);
  EXPECT_EQ(hit.hitTargets.size(), 2u);
  EXPECT_TRUE(hit.HasHit(*a));
  EXPECT_TRUE(hit.HasHit(*b));
}

// Armour has no part in what the attacker is told. The small hit reports 5 and leaves 14.5 hit
// points, and the big one is then cut from 40 to those 14.5.
TEST_F(UnitTest, DealtDamageReportsTheRawAmountCappedAtHitPoints) {
  UnitBase* u = MakeUnit("Target", 15, 100);
  std::vector<float> dealt;
  Damage big(40);
  big.OnDealDamage.Add([&](float v) { dealt.push_back(v); });
  Damage small(5);
  small.OnDealDamage.Add([&](float v) { dealt.push_back(v); });
  small.Apply(*u);  // armour leaves 0.5 taken, but 5 is reported
  big.Apply(*u);
  EXPECT_EQ(dealt, (std::vector<float>{5, 14.5f}));
}

// Apply returns -1 and the unit raises no event, yet the attacker hears the full 30 and the unit
// counts as hit. A caller can't read -1 as proof that nothing was touched.
TEST_F(UnitTest, InvulnerableUnitIsRecordedButUnharmed) {
  UnitBase* u = MakeUnit("Target", 100);
  u->isInvulnerable = true;
  UnitEvents ev(*u);
  Damage hit(30);
  std::vector<float> dealt;
  hit.OnDealDamage.Add([&](float v) { dealt.push_back(v); });
  EXPECT_FLOAT_EQ(hit.Apply(*u), -1);
  EXPECT_EQ(dealt, (std::vector<float>{30}));
  EXPECT_TRUE(hit.HasHit(*u));
  EXPECT_FLOAT_EQ(u->hp, 100);
  EXPECT_TRUE(ev.log.empty());

  // A new packet is needed, because the first has already recorded this unit.
  Damage piercing(30);
  piercing.ignoreInvulnerable = true;
  EXPECT_FLOAT_EQ(piercing.Apply(*u), 30);
  EXPECT_FLOAT_EQ(u->hp, 70);
}

// Unlike an invulnerable unit, a dead one is not recorded as hit and the attacker hears nothing.
// Healing still raises its hit points to 4 but does not bring it back, and the second Die raises
// no event.
TEST_F(UnitTest, ADeadUnitRefusesPacketsAndDeathButStillHearsHeals) {
  UnitBase* u = MakeUnit("Target", 10);
  u->Die();
  ASSERT_TRUE(u->isDead);
  EXPECT_FLOAT_EQ(u->hp, 0);
  UnitEvents ev(*u);
  Damage hit(5);
  int dealt = 0;
  hit.OnDealDamage.Add([&](float) { ++dealt; });
  EXPECT_FLOAT_EQ(hit.Apply(*u), -1);
  EXPECT_EQ(dealt, 0);
  EXPECT_FALSE(hit.HasHit(*u));
  u->Die();
  u->GainHealth(4);
  EXPECT_EQ(ev.log, (Events{"HealValue 4"}));
  EXPECT_FLOAT_EQ(u->hp, 4);
  EXPECT_TRUE(u->isDead);
}

// The blast is a second packet, so the one-hit rule does not stop it, and isDead is still false
// inside the handler. Something else must mark the unit as dying, or Die would raise the event
// again from within itself without end.
TEST_F(UnitTest, DeathIsRaisedOnceEvenWhenItsHandlersHarmTheUnitAgain) {
  UnitBase* u = MakeUnit("Bomb", 10);
  int deaths = 0;
  Damage blast(50);
  blast.ignoreArmor = true;
  u->OnDeath.Add([&] {
    ++deaths;
    // An exploding unit catching its own blast, and a remover calling Die, while still dying.
    blast.Apply(*u);
    u->Die();
  });
  Damage hit(20);
  hit.Apply(*u);
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(u->isDead);
}

// Clearing isDead and refilling the hit points by hand is all a revival takes, so whatever blocks
// a second death must not outlast the first.
TEST_F(UnitTest, AUnitBroughtBackCanDieAgain) {
  UnitBase* u = MakeUnit("Shield", 10);
  int deaths = 0;
  u->OnDeath.Add([&] { ++deaths; });
  u->Die();
  u->isDead = false;
  u->hp = 10;
  Damage(20).Apply(*u);
  EXPECT_EQ(deaths, 2);
}

TEST_F(UnitTest, HealingIsCappedButReportedAsAsked) {
  UnitBase* u = MakeUnit("Target", 100);
  u->hp = 90;
  UnitEvents ev(*u);
  // Only 10 points fit under the maximum, but listeners are told the 50 that was asked for.
  u->GainHealth(50);
  EXPECT_FLOAT_EQ(u->hp, 100);
  EXPECT_EQ(ev.log, (Events{"HealValue 50"}));
}

TEST_F(UnitTest, StatZeroIsHitPointsAndEveryOtherStatIsZero) {
  UnitBase* u = MakeUnit("Target", 80);
  u->hp = 30;
  LinkableStat& stat = *u;
  EXPECT_FLOAT_EQ(stat.GetStat(0), 30);
  EXPECT_FLOAT_EQ(stat.GetMaxStat(0), 80);
  EXPECT_FLOAT_EQ(stat.GetStat(1), 0);
  EXPECT_FLOAT_EQ(stat.GetMaxStat(1), 0);
}

TEST_F(UnitTest, SetupFillsHitPointsAndSide) {
  UnitBase* u = MakeUnit("Fragment", 1);
  u->Setup(25, Affinity::Neutral);
  EXPECT_FLOAT_EQ(u->hp, 25);
  EXPECT_FLOAT_EQ(u->maxHp, 25);
  EXPECT_EQ(u->affinity, Affinity::Neutral);
}

// Flip sets a direction and does not toggle: a repeated Flip(false) leaves the scale alone, though
// the event is raised each time. The hand sits 1 x 2 from the unit at 5, so it is at 7 facing
// right and at 3 facing left.
TEST_F(UnitTest, FlipMirrorsTheObjectAndItsChildren) {
  UnitBase* u = MakeUnit("Walker", 10, 0, 5);
  u->object().SetLocalScale({2, 3, 1});
  SceneObject* hand = world.CreateObject("Hand", &u->object());
  hand->SetLocalPosition({1, 0, 0});
  UnitEvents ev(*u);
  u->Flip(false);
  EXPECT_FALSE(u->isFacingRight);
  EXPECT_EQ(u->object().localScale(), (Vec3{-2, 3, 1}));
  EXPECT_FLOAT_EQ(hand->position().x, 3);
  u->Flip(false);
  EXPECT_EQ(u->object().localScale(), (Vec3{-2, 3, 1}));
  u->Flip(true);
  EXPECT_EQ(u->object().localScale(), (Vec3{2, 3, 1}));
  EXPECT_FLOAT_EQ(hand->position().x, 7);
  EXPECT_EQ(ev.log, (Events{"Flip", "Flip", "Flip"}));
}

TEST_F(UnitTest, RemoveRaisesOnRemoveThenDestroysAtTheEndOfTheFrame) {
  UnitBase* u = MakeUnit("Doomed", 10);
  UnitEvents ev(*u);
  // The reference turns empty once the object is gone, so it can be tested safely where a plain
  // pointer could not.
  Ref<SceneObject> obj(&u->object());
  u->Remove();
  EXPECT_EQ(ev.log, (Events{"Remove"}));
  EXPECT_TRUE(obj);  // still answers until the frame ends
  Frames(1);
  EXPECT_FALSE(obj);
}

// The unit looks for its status list on its first frame and not when it is created, so the list
// may be added after the unit.
TEST_F(UnitTest, FirstFrameFindsTheStatusListBesideTheUnit) {
  UnitBase* u = MakeUnit("Target", 10);
  auto* status = u->object().AddComponent<StatusEffectControl>();
  EXPECT_FALSE(u->statusControl);
  Frames(1);
  EXPECT_EQ(u->statusControl.Get(), status);
}

// One row of the push table. The force is (6, 2) in each row, so only the horizontal sign can
// change.
struct PushCase {
  const char* name;
  bool hasSource;
  float sourceX;
  float expectedVx;
};

class DamagePush : public UnitTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(DamagePush, PushesAwayFromTheSourceOnce) {
  const PushCase& c = GetParam();
  UnitBase* u = MakeUnit("Target", 100);
  auto* body = u->object().AddComponent<Rigidbody2D>();
  // Without gravity the vertical speed stays exactly what the push gave.
  body->gravityScale = 0;
  SceneObject* fist = world.CreateObject("Fist");
  fist->SetPosition({c.sourceX, 0, 0});
  Damage hit(1, {6, 2});
  if (c.hasSource) hit.source = fist;
  hit.Apply(*u);
  hit.Apply(*u);  // already hit: no second push
  Frames(2);  // one physics step
  EXPECT_NEAR(body->velocity().x, c.expectedVx, 1e-4f) << c.name;
  EXPECT_NEAR(body->velocity().y, 2, 1e-4f) << c.name;
}

// The source's side decides the horizontal sign: from -3 the push goes to +6, from 3 to -6, and
// level with the unit it goes right. The last row places the fist at 3 but never names it as the
// source, so the force keeps its own direction.
INSTANTIATE_TEST_SUITE_P(Table, DamagePush,
                         ::testing::Values(PushCase{"SourceOnTheLeftPushesRight", true, -3, 6},
                                           PushCase{"SourceOnTheRightPushesLeft", true, 3, -6},
                                           PushCase{"SourceLevelPushesRight", true, 0, 6},
                                           PushCase{"NoSourcePushesAlongTheForce", false, 3, 6}),
                         [](const ::testing::TestParamInfo<PushCase>& p) { return std::string(p.param.name); });

TEST_F(UnitTest, AnInvulnerableUnitIsPushedWithoutHarm) {
  UnitBase* u = MakeUnit("Blocker", 100);
  u->isInvulnerable = true;
  auto* body = u->object().AddComponent<Rigidbody2D>();
  body->gravityScale = 0;
  Damage hit(50, {4, 0});
  // The harm is refused but the push is not, so -1 here still comes with a change of speed.
  EXPECT_FLOAT_EQ(hit.Apply(*u), -1);
  Frames(2);
  EXPECT_NEAR(body->velocity().x, 4, 1e-4f);
  EXPECT_FLOAT_EQ(u->hp, 100);
}

}  // namespace
}  // namespace tc::test
