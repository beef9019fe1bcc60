// The sparring brain: turning to the target, closing in, attacking in reach, and staggers.
#include "game/skills/sparring_brain.h"
#include "skill_fixture.h"

namespace tc::test {
namespace {

// Lets a brain on the fixture's unit face a single foe whose side, health and place the tests set
// by hand. As frames run, the brain picks a living unit of another side, turns towards it and uses
// its skill once the foe is within attackRange, unless a stagger holds it.
class SparringTest : public SkillTest {
 protected:
  void SetUp() override {
    SkillTest::SetUp();
    unit->isFacingRight = true;
    swing = AddAction("Swing", 0.2f);
    brain = unit->object().AddComponent<SparringBrain>();
    brain->skills.emplace_back(skill);
    brain->attackRange = 1.5f;
    foe = world.CreateObject("Foe")->AddComponent<UnitBase>();
    foe->hp = foe->maxHp = 50;
    foe->affinity = Affinity::Player;
  }
  JournalAction* swing = nullptr;
  SparringBrain* brain = nullptr;
  UnitBase* foe = nullptr;
};

TEST_F(SparringTest, TurnsToTheNearestFoeAndAttacksOnlyInReach) {
  // Five units away is beyond the reach of 1.5, so the brain turns but does not swing until the
  // foe stands at one unit.
  foe->object().SetPosition({-5, 0, 0});
  Frames(2);
  EXPECT_EQ(brain->target.Get(), foe);
  EXPECT_FALSE(unit->isFacingRight);
  EXPECT_EQ(swing->executes, 0);
  foe->object().SetPosition({-1, 0, 0});
  Frames(1);
  EXPECT_EQ(swing->executes, 1);
}

TEST_F(SparringTest, IgnoresItsOwnSideAndTheDead) {
  foe->affinity = Affinity::Enemy;
  foe->object().SetPosition({1, 0, 0});
  Frames(2);
  EXPECT_FALSE(brain->target);
  foe->affinity = Affinity::Player;
  foe->Die();
  Frames(2);
  EXPECT_FALSE(brain->target);
  EXPECT_EQ(swing->executes, 0);
}

TEST_F(SparringTest, AHeavyStaggerStopsItsSkillsAndHoldsItStill) {
  foe->object().SetPosition({1, 0, 0});
  brain->staggerTime = 0.5f;
  Frames(2);
  ASSERT_TRUE(skill->inUse);
  Damage light(1);
  light.staggerDamage = 50;
  light.Apply(*unit);
  EXPECT_TRUE(skill->inUse);
  Damage heavy(1);
  heavy.staggerDamage = 100;
  heavy.Apply(*unit);
  EXPECT_FALSE(skill->inUse);
  EXPECT_EQ(brain->staggers, 1);
  const int before = swing->executes;
  Frames(24);  // 0.4 s: still held
  EXPECT_EQ(swing->executes, before);
  // Together 36 frames, or 0.6 s, which is past the stagger of 0.5 s, so the brain attacks again.
  Frames(12);
  EXPECT_GT(swing->executes, before);
}

}  // namespace
}  // namespace tc::test
