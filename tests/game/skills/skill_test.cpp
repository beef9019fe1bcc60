// Skill: using and paying, the three execution modes with wind-down, the failsafe, Stop, and
// continuous payment.
#include "skill_fixture.h"

namespace tc::test {
namespace {

using Lines = std::vector<std::string>;

// Drives a skill through whole uses and checks the order and number of its reports. A use must
// pass the conditions, then runs its actions in the chosen mode and winds down before inUse clears
// and OnComplete is raised. Stop and the failsafe cut this short and tell the actions to complete.
// The fixture's actions only count and journal, and their completeAfter decides whether they
// finish at once, later or never by themselves. A frame is run before the first use because that
// is when the skill picks up its owner.
TEST_F(SkillTest, FirstFrameTakesTheOwnersSideAndStatusList) {
  Frames(1);
  EXPECT_EQ(skill->user.Get(), unit);
  EXPECT_EQ(skill->affinity, Affinity::Enemy);
  EXPECT_EQ(skill->statusControl.Get(), status);
}

TEST_F(SkillTest, WithoutConditionsOrStatusesAnIdleSkillCanAlwaysBeUsed) {
  auto* lone = world.CreateObject("Loose")->AddComponent<Skill>();
  Frames(1);
  EXPECT_FALSE(lone->user);
  // With no owner to copy from, the skill keeps its default side.
  EXPECT_EQ(lone->affinity, Affinity::Player);
  EXPECT_TRUE(lone->CanUse());
  EXPECT_FLOAT_EQ(lone->CanUseState(), 1);
  EXPECT_TRUE(lone->Use());
}

TEST_F(SkillTest, UseWhileInUseFailsAndPaysNothing) {
  // The action never completes by itself, which keeps the first use running while the second is
  // tried.
  AddAction("Swing", -1);
  auto* price = AddCondition<FixedCondition>();
  Frames(1);
  int uses = 0;
  skill->OnUse.Add([&] { ++uses; });
  EXPECT_TRUE(skill->Use());
  EXPECT_TRUE(skill->inUse);
  EXPECT_FALSE(skill->Use());
  EXPECT_EQ(price->payments, 1);
  EXPECT_EQ(uses, 1);
}

TEST_F(SkillTest, EveryConditionIsCheckedAndAnyBelowOneBlocks) {
  auto* a = AddCondition<FixedCondition>();
  auto* b = AddCondition<FixedCondition>();
  auto* c = AddCondition<FixedCondition>();
  a->readiness = 0.25f;
  b->readiness = 0.5f;
  // Above 1 on purpose: readiness is the lowest value, here 0.25, and with the others raised to 1
  // it must read 1 and not 3.
  c->readiness = 3;
  Frames(1);
  EXPECT_FALSE(skill->CanUse());
  EXPECT_EQ(b->checks, 1);  // no early exit after the first failure
  EXPECT_EQ(c->checks, 1);
  EXPECT_FLOAT_EQ(skill->CanUseState(), 0.25f);
  a->readiness = b->readiness = 1;
  EXPECT_TRUE(skill->CanUse());
  EXPECT_FLOAT_EQ(skill->CanUseState(), 1);  // never above 1
  EXPECT_TRUE(skill->Use());
  EXPECT_EQ(a->payments, 1);
  EXPECT_EQ(c->payments, 1);
}

TEST_F(SkillTest, AStunnedUnitsSkillCannotBeUsed) {
  // The skill finds the unit's status list in this frame. The stun is applied to the unit and
  // reaches the skill only through that list.
  Frames(1);
  Damage stun(1);
  stun.effects.push_back(std::make_shared<StatusEffect>(StatusEffect{StatusType::Stun, 0, 1}));
  stun.Apply(*unit);
  EXPECT_FALSE(skill->CanUse());
  EXPECT_FALSE(skill->Use());
}

TEST_F(SkillTest, SeriesRunsEachActionAfterThePreviousCompletesThenWindsDown) {
  AddAction("A");
  AddAction("B");
  AddAction("C");
  skill->skillWindDownTime = 0.5f;
  Frames(1);
  Journal().clear();
  skill->OnUse.Add([] { Journal().push_back("Skill.OnUse"); });
  skill->OnComplete.Add([] { Journal().push_back("Skill.OnComplete"); });
  ASSERT_TRUE(skill->Use());
  // Actions that finish at once run back to back inside Use, before payment is announced.
  EXPECT_EQ(Journal(), (Lines{"A.Execute", "A.Complete", "B.Execute", "B.Complete", "C.Execute", "C.Complete",
                              "Skill.OnUse"}));
  const double took = SecondsUntil([&] { return !skill->inUse; });
  EXPECT_NEAR(took, 0.5, 1.5 / 60);
  EXPECT_EQ(Journal().back(), "Skill.OnComplete");
}

TEST_F(SkillTest, SeriesWaitsForAnActionThatTakesTime) {
  AddAction("Wait", 0.3f);
  JournalAction* after = AddAction("After");
  Frames(1);
  ASSERT_TRUE(skill->Use());
  EXPECT_EQ(after->executes, 0);
  const double took = SecondsUntil([&] { return after->executes > 0; });
  EXPECT_NEAR(took, 0.3, 1.5 / 60);
}

TEST_F(SkillTest, ParallelStartsEveryActionAtOnceAndDoesNotWaitForThem) {
  JournalAction* slow = AddAction("Slow", 2);
  JournalAction* never = AddAction("Never", -1);
  skill->actionExecution = ActionExecution::Parallel;
  skill->skillWindDownTime = 0.25f;
  Frames(1);
  int* completions = CountCompletions();
  ASSERT_TRUE(skill->Use());
  EXPECT_EQ(slow->executes, 1);
  EXPECT_EQ(never->executes, 1);
  const double took = SecondsUntil([&] { return !skill->inUse; });
  EXPECT_NEAR(took, 0.25, 1.5 / 60);
  EXPECT_EQ(*completions, 1);
  // A use that ends by its wind-down leaves running actions alone, unlike Stop, which completes
  // them.
  EXPECT_EQ(slow->completes, 0);
  EXPECT_EQ(never->completes, 0);
}

TEST_F(SkillTest, AnimationRunsOneActionPerSignal) {
  // Neither action completes by itself, so the second one starting later shows that this mode
  // waits for signals and not for completions.
  JournalAction* first = AddAction("First", -1);
  JournalAction* second = AddAction("Second", -1);
  skill->actionExecution = ActionExecution::Animation;
  Frames(1);
  skill->AnimationNext();  // a signal before the use does not count
  ASSERT_TRUE(skill->Use());
  Frames(3);
  EXPECT_EQ(first->executes, 0);
  // The signal is only noted here; the action starts in the next frame. One signal releases one
  // action, so three further frames do not start the second.
  skill->AnimationNext();
  Frames(1);
  EXPECT_EQ(first->executes, 1);
  EXPECT_EQ(second->executes, 0);
  Frames(3);
  EXPECT_EQ(second->executes, 0);
  skill->AnimationNext();
  Frames(1);
  EXPECT_EQ(second->executes, 1);
  EXPECT_TRUE(skill->inUse);  // the wind-down (0 s) ends it on the next frame
  Frames(1);
  EXPECT_FALSE(skill->inUse);
}

TEST_F(SkillTest, TheFailsafeStopsAUseThatRunsTooLong) {
  JournalAction* stuck = AddAction("Stuck", -1);
  JournalAction* later = AddAction("Later");
  skill->failsafeStopTime = 1;
  Frames(1);
  int* completions = CountCompletions();
  ASSERT_TRUE(skill->Use());
  const double took = SecondsUntil([&] { return !skill->inUse; });
  EXPECT_NEAR(took, 1, 1.5 / 60);
  EXPECT_EQ(*completions, 1);
  EXPECT_EQ(stuck->completes, 1);
  EXPECT_EQ(later->executes, 0);
  EXPECT_EQ(later->completes, 1);  // every action is told to complete, running or not
  // A forced stop leaves the skill ready for use at once.
  EXPECT_TRUE(skill->Use());
}

TEST_F(SkillTest, AnEndedUsesFailsafeNeverStopsALaterUse) {
  JournalAction* quick = AddAction("Quick");
  skill->failsafeStopTime = 1;
  Frames(1);
  int* completions = CountCompletions();
  ASSERT_TRUE(skill->Use());
  Frames(36);  // 0.6 s: the first use ended long ago, its failsafe would be due at 1 s
  ASSERT_EQ(*completions, 1);
  // The second use starts at 0.6 s and should end at 1.1 s. A failsafe left over from the first
  // would strike at 1 s, only 0.4 s into it, and fail the duration check below.
  skill->skillWindDownTime = 0.5f;
  ASSERT_TRUE(skill->Use());
  const double took = SecondsUntil([&] { return !skill->inUse; });
  EXPECT_NEAR(took, 0.5, 1.5 / 60);
  EXPECT_EQ(*completions, 2);
  EXPECT_EQ(quick->completes, 2);  // a forced stop would have completed it a third time
}

TEST_F(SkillTest, StopCompletesEveryActionAndRaisesOnCompleteOncePerUse) {
  JournalAction* slow = AddAction("Slow", 0.5f);
  JournalAction* next = AddAction("Next");
  Frames(1);
  int* completions = CountCompletions();
  ASSERT_TRUE(skill->Use());
  // About 0.08 s, well before the slow action's own completion at 0.5 s.
  Frames(5);
  skill->Stop();
  EXPECT_FALSE(skill->inUse);
  EXPECT_EQ(*completions, 1);
  EXPECT_EQ(slow->completes, 1);
  EXPECT_EQ(next->completes, 1);
  skill->Stop();  // idle: nothing
  EXPECT_EQ(*completions, 1);
  // The slow action's own delayed completion still comes, and neither revives the use nor
  // completes it a second time.
  Frames(60);
  // One completion came from Stop and one from the delayed call. The second must not start the
  // next action, as the use it belonged to is over.
  EXPECT_EQ(slow->completes, 2);
  EXPECT_EQ(next->executes, 0);
  EXPECT_EQ(*completions, 1);
}

TEST_F(SkillTest, AUseStartedFromOnCompleteRunsCleanly) {
  JournalAction* a = AddAction("A");
  skill->skillWindDownTime = 0.1f;
  Frames(1);
  int uses = 0;
  int* completions = CountCompletions();
  // OnUse raises the count inside Use, so the first two completions see 1 and 2 and start another
  // use, and the third sees 3 and ends the chain. Each new use begins while the old one is still
  // reporting its end, so that ending must not touch the new use's state afterwards.
  skill->OnComplete.Add([&] {
    if (uses < 3) skill->Use();
  });
  skill->OnUse.Add([&] { ++uses; });
  ASSERT_TRUE(skill->Use());
  Frames(60);
  EXPECT_EQ(uses, 3);
  EXPECT_EQ(*completions, 3);
  EXPECT_EQ(a->executes, 3);
  EXPECT_FALSE(skill->inUse);
}

TEST_F(SkillTest, StopFromOnCompleteOfAStoppedUseIsHarmless) {
  AddAction("Stuck", -1);
  Frames(1);
  int* completions = CountCompletions();
  // The nested Stop has to find the skill idle already. If inUse were cleared only after
  // OnComplete, this handler would call itself without end.
  skill->OnComplete.Add([&] { skill->Stop(); });
  ASSERT_TRUE(skill->Use());
  skill->Stop();
  Frames(5);
  EXPECT_EQ(*completions, 1);
}

TEST_F(SkillTest, AutoUseFiresWheneverTheSkillCanBeUsed) {
  JournalAction* a = AddAction("A");
  auto* gate = AddCondition<FixedCondition>();
  gate->readiness = 0;
  skill->autoUse = true;
  Frames(5);
  EXPECT_EQ(a->executes, 0);
  gate->readiness = 1;
  Frames(1);
  EXPECT_EQ(a->executes, 1);
  Frames(2);  // completes after a 0 s wind-down, then is used again
  EXPECT_GE(a->executes, 2);
}

TEST_F(SkillTest, ActionDamageReportsReachTheSkill) {
  JournalAction* a = AddAction("A");
  Frames(1);
  std::vector<float> reported;
  skill->OnDamageDealt.Add([&](float v) { reported.push_back(v); });
  // Raised by hand with no use under way: forwarding depends on the skill having hooked up to the
  // action, not on it running.
  a->OnDamageDealt.Raise(12);
  EXPECT_EQ(reported, (std::vector<float>{12}));
}

}  // namespace
}  // namespace tc::test
