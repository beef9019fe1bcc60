// Status effects: the stun's hold on brain and controller, and the shared records.
#include "unit_fixture.h"

namespace tc::test {
namespace {

/// Stands in for a brain and for the hero controller whose skills a stun cancels.
class FakeController : public Component {
  TC_COMPONENT(FakeController, Component)
  int cancels = 0;
  template <class D>
  static void Describe(D& d) {
    d.Method("CancelSkills", &FakeController::CancelSkills);
  }
  void CancelSkills() { ++cancels; }
};

class StatusTest : public UnitTest {
 protected:
  struct Stunnable {
    UnitBase* unit;
    StatusEffectControl* status;
    FakeController* brain;
  };
  Stunnable MakeStunnable(const std::string& name) {
    UnitBase* u = MakeUnit(name, 100);
    auto* status = u->object().AddComponent<StatusEffectControl>();
    auto* brain = u->object().AddComponent<FakeController>();
    status->brain = brain;
    status->controller = brain;
    return {u, status, brain};
  }
  /// Runs frames until the brain is back on, returning how many frames it was off.
  int FramesStunned(FakeController* brain, int limit = 1000) {
    int n = 0;
    for (; n < limit; ++n) {
      Frames(1);
      if (brain->IsEnabled()) break;
    }
    return n;
  }
};

TEST_F(StatusTest, AStunHoldsTheBrainFromTheNextFrameForItsDuration) {
  Stunnable s = MakeStunnable("Target");
  Frames(1);
  Damage punch(1);
  punch.effects.push_back(Stun(1.5f));
  punch.Apply(*s.unit);
  EXPECT_FALSE(s.status->CanUseSkill());
  EXPECT_TRUE(s.brain->IsEnabled());  // not before the next frame
  Frames(1);
  EXPECT_FALSE(s.brain->IsEnabled());
  EXPECT_EQ(s.brain->cancels, 1);
  const int off = 1 + FramesStunned(s.brain);
  // 1.5 s at 60 frames per second, give or take the frame on which it lapses.
  EXPECT_NEAR(off, 91, 2);
  EXPECT_TRUE(s.status->CanUseSkill());
  EXPECT_EQ(s.brain->cancels, 1);
}

TEST_F(StatusTest, AnExpiredRecordReusedByItsPacketStunsForASingleFrame) {
  Stunnable s = MakeStunnable("Target");
  Frames(1);
  Damage punch(1);
  punch.effects.push_back(Stun(0.5f));
  punch.Apply(*s.unit);
  Frames(1);
  FramesStunned(s.brain);
  ASSERT_LT(punch.effects[0]->duration, 0);  // the packet's own record ran out
  punch.Reset();
  punch.Apply(*s.unit);
  Frames(1);
  EXPECT_FALSE(s.brain->IsEnabled());
  EXPECT_EQ(s.brain->cancels, 2);
  Frames(1);
  EXPECT_TRUE(s.brain->IsEnabled());
}

TEST_F(StatusTest, TwoUnitsHitByOnePacketShareItsStunAndEndItTogether) {
  Stunnable a = MakeStunnable("A");
  Stunnable b = MakeStunnable("B");
  Frames(1);
  Damage blast(1);
  blast.effects.push_back(Stun(2));
  blast.Apply(*a.unit);
  blast.Apply(*b.unit);
  Frames(1);
  int n = 1;
  while (n < 1000 && !(a.brain->IsEnabled() && b.brain->IsEnabled())) {
    Frames(1);
    ++n;
  }
  // Both count the one record down, so it lasts half as long.
  EXPECT_NEAR(n, 61, 2);
  EXPECT_TRUE(a.brain->IsEnabled());
  EXPECT_TRUE(b.brain->IsEnabled());
}

TEST_F(StatusTest, StunsRunSideBySideUntilTheLastRunsOut) {
  Stunnable s = MakeStunnable("Target");
  Frames(1);
  Damage first(1), second(1);
  first.effects.push_back(Stun(0.5f));
  second.effects.push_back(Stun(1.0f));
  first.Apply(*s.unit);
  Frames(15);
  second.Apply(*s.unit);
  const int off = FramesStunned(s.brain);
  EXPECT_NEAR(off, 61, 2);  // the later, longer stun decides
  EXPECT_EQ(s.brain->cancels, 1);  // one stun, begun once
}

TEST_F(StatusTest, OnlyLandedHitsBringEffects) {
  Stunnable s = MakeStunnable("Target");
  Frames(1);
  s.unit->isInvulnerable = true;
  Damage punch(1);
  punch.effects.push_back(Stun(1));
  punch.Apply(*s.unit);
  EXPECT_TRUE(s.status->statuses.empty());
  s.unit->isInvulnerable = false;
  punch.Apply(*s.unit);  // already hit by this packet
  EXPECT_TRUE(s.status->statuses.empty());
  Damage plain(1);
  plain.Apply(*s.unit);
  EXPECT_TRUE(s.status->statuses.empty());
}

TEST_F(StatusTest, TheListHoldsThePacketsOwnRecords) {
  Stunnable s = MakeStunnable("Target");
  Frames(1);
  Damage punch(1);
  punch.effects.push_back(Stun(1));
  punch.Apply(*s.unit);
  ASSERT_EQ(s.status->statuses.size(), 1u);
  EXPECT_EQ(s.status->statuses[0].get(), punch.effects[0].get());
  Frames(6);
  EXPECT_NEAR(punch.effects[0]->duration, 0.9f, 1e-4f);
}

TEST_F(StatusTest, AControllerWithoutCancelSkillsIsReportedNotCalled) {
  UnitBase* u = MakeUnit("Target", 100);
  auto* status = u->object().AddComponent<StatusEffectControl>();
  status->controller = status;  // anything that does not describe CancelSkills
  Frames(1);
  LogCapture log;
  Damage punch(1);
  punch.effects.push_back(Stun(0.1f));
  punch.Apply(*u);
  Frames(1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "CancelSkills"));
}

TEST_F(StatusTest, CreatedFillsTheTargetFromItsObject) {
  UnitBase* u = MakeUnit("Target", 100);
  auto* status = u->object().AddComponent<StatusEffectControl>();
  EXPECT_EQ(status->target.Get(), u);
}

}  // namespace
}  // namespace tc::test
