// Delayed calls and routines: game time, real time, stopping, and their owners' lifetimes.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "recorder.h"

namespace tc::test {
namespace {

// Checks when delayed calls and coroutine routines run, what pauses them and what ends them.
// Waiter's routines append a word to its log around each wait, while Recorder counts the pings
// that scheduled calls deliver by method name. Each test starts them on objects in the fixture's
// world, moves time on by running whole frames, then compares the logs and counters. Time and the
// Recorder journal are static, so they are reset before each test.
class Waiter : public Component {
  TC_COMPONENT(Waiter, Component)
  std::vector<std::string> log;
  RoutineHandle Start(Routine r) { return StartRoutine(std::move(r)); }
  Routine GameWait(double s) {
    log.push_back("begin");
    co_await Seconds(s);
    log.push_back("game");
  }
  Routine RealWait(double s) {
    co_await RealSeconds(s);
    log.push_back("real");
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame();
      log.push_back("frame");
    }
  }
  Routine Steps() {
    co_await NextPhysicsStep();
    log.push_back("step");
  }
  Routine WaitFor(bool* flag) {
    co_await Until([flag] { return *flag; });
    log.push_back("until");
  }
  // Waits whose predicates capture an owning pointer, named as routine.h asks.
  Routine SharedCaptures(std::shared_ptr<int> counter, int rounds) {
    for (int i = 0; i < rounds; ++i) {
      // Each round captures its own i, so the counter must pass i to release it: at 1 it ends
      // round 0, but round 1 then waits for 2.
      Until reached([counter, i] { return *counter > i; });
      co_await reached;
      log.push_back("round");
    }
  }
  Routine StopsItself() {
    log.push_back("a");
    // Runs while this routine is still in its first step. The body carries on to the next co_await
    // and is not resumed after it, so "a" is logged and "never" is not.
    StopAllRoutines();
    co_await NextFrame();
    log.push_back("never");
  }
};

class TimingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Also undoes the zero timeScale that a test may have left behind.
    Time::Reset();
    Recorder::Journal().clear();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(Time::kHeadlessFrameTime);
  }
  World world;
};

TEST_F(TimingTest, RoutineRunsItsFirstStepInsideTheStartingCall) {
  auto* w = world.CreateObject("W")->AddComponent<Waiter>();
  w->Start(w->GameWait(0.5));
  EXPECT_EQ(w->log, (std::vector<std::string>{"begin"}));
}

TEST_F(TimingTest, GameTimeWaitsStopWhileTimeScaleIsZeroAndRealWaitsDoNot) {
  auto* w = world.CreateObject("W")->AddComponent<Waiter>();
  auto* r = world.CreateObject("R")->AddComponent<Recorder>();
  w->Start(w->GameWait(0.5));
  w->Start(w->RealWait(0.5));
  r->Schedule("Ping", 0.5f);
  Time::timeScale = 0;
  // Sixty frames are about one second of real time, enough for the 0.5 s real wait, while game
  // time gains nothing.
  Frames(60);
  EXPECT_EQ(w->log, (std::vector<std::string>{"begin", "real"}));
  EXPECT_EQ(r->pings, 0);
  EXPECT_EQ(r->steps, 0) << "no physics steps while time stands still";
  Time::timeScale = 1;
  // Thirty frames would land right on 0.5 s of game time; the extra one puts the wait and the ping
  // clearly past it.
  Frames(31);
  EXPECT_EQ(w->log, (std::vector<std::string>{"begin", "real", "game"}));
  EXPECT_EQ(r->pings, 1);
}

TEST_F(TimingTest, DelayedCallsRunOnTimeInScheduleOrderAndRepeat) {
  auto* r = world.CreateObject("R")->AddComponent<Recorder>();
  r->ScheduleRepeating("Ping", 0.1f, 0.25f);
  Frames(5);  // 0.083 s
  EXPECT_EQ(r->pings, 0);
  Frames(2);  // 0.117 s
  EXPECT_EQ(r->pings, 1);
  Frames(60);  // 1.117 s: calls at 0.1, 0.35, 0.6, 0.85, 1.1
  EXPECT_EQ(r->pings, 5);
  r->CancelScheduled("Ping");
  EXPECT_FALSE(r->IsScheduled("Ping"));
  Frames(60);
  EXPECT_EQ(r->pings, 5);
}

TEST_F(TimingTest, DisabledComponentsKeepTheirDelayedCallsAndRoutines) {
  auto* w = world.CreateObject("W")->AddComponent<Waiter>();
  auto* r = world.CreateObject("R")->AddComponent<Recorder>();
  r->Schedule("Ping", 0.1f);
  w->Start(w->GameWait(0.1));
  r->SetEnabled(false);
  w->SetEnabled(false);
  Frames(10);
  EXPECT_EQ(r->pings, 1);
  EXPECT_EQ(w->log.back(), "game");
}

TEST_F(TimingTest, DeactivatingStopsRoutinesButNotDelayedCalls) {
  SceneObject* o = world.CreateObject("W");
  auto* w = o->AddComponent<Waiter>();
  auto* r = o->AddComponent<Recorder>();
  w->Start(w->GameWait(0.1));
  r->Schedule("Ping", 0.1f);
  o->SetActive(false);
  // Reactivated with no frame in between, so the missing "game" shows that deactivating ended the
  // routine rather than pausing it.
  o->SetActive(true);
  Frames(10);
  EXPECT_EQ(w->log, (std::vector<std::string>{"begin"}));
  EXPECT_EQ(r->pings, 1);
}

TEST_F(TimingTest, StoppingCancels) {
  auto* w = world.CreateObject("W")->AddComponent<Waiter>();
  RoutineHandle h = w->Start(w->GameWait(0.1));
  w->Start(w->Frames(3));
  // The handle stops only its own routine; the frame counter started beside it still logs all
  // three.
  w->StopRoutine(h);
  Frames(10);
  EXPECT_EQ(std::count(w->log.begin(), w->log.end(), "game"), 0);
  EXPECT_EQ(std::count(w->log.begin(), w->log.end(), "frame"), 3);
  w->Start(w->StopsItself());
  Frames(3);
  EXPECT_EQ(std::count(w->log.begin(), w->log.end(), "never"), 0);
  EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST_F(TimingTest, FrameStepAndConditionWaits) {
  auto* w = world.CreateObject("W")->AddComponent<Waiter>();
  bool flag = false;
  w->Start(w->Frames(2));
  w->Start(w->WaitFor(&flag));
  Frames(1);
  EXPECT_EQ(w->log, (std::vector<std::string>{"frame"}));
  flag = true;
  Frames(1);
  // Both waits end in this frame and resume in the order they were started.
  EXPECT_EQ(w->log, (std::vector<std::string>{"frame", "frame", "until"}));
  Frames(1);  // give the step wait a frame with a physics step in it
  w->Start(w->Steps());
  Frames(2);
  EXPECT_EQ(w->log.back(), "step");
}

TEST_F(TimingTest, NamedConditionWaitsKeepTheirCapturesAliveExactlyOnce) {
  auto* w = world.CreateObject("W")->AddComponent<Waiter>();
  auto counter = std::make_shared<int>(0);
  w->Start(w->SharedCaptures(counter, 3));
  for (int i = 1; i <= 3; ++i) {
    *counter = i;
    // One frame per value releases one round, as the next round's predicate is still false.
    Frames(1);
  }
  EXPECT_EQ(std::count(w->log.begin(), w->log.end(), "round"), 3);
  Frames(1);
  // The routine's by-value parameter and the predicates' captures each held a count, so 1 leaves
  // just the test's own pointer.
  EXPECT_EQ(counter.use_count(), 1) << "every copy the waits made is gone, none freed twice";
}

TEST_F(TimingTest, DestroyedOwnersTakeTheirCallsAndRoutinesAlong) {
  SceneObject* o = world.CreateObject("W");
  auto* w = o->AddComponent<Waiter>();
  auto* r = o->AddComponent<Recorder>();
  w->Start(w->GameWait(0.1));
  r->Schedule("Ping", 0.1f);
  world.Destroy(o);
  // The frames flush the marked object, so w and r must not be used from here on.
  Frames(10);
  EXPECT_EQ(world.RoutineCount(), 0u);
  EXPECT_EQ(world.DelayedCallCount(), 0u);
}

TEST_F(TimingTest, UnknownDelayedCallNameIsLoggedOnceWithTheClassName) {
  LogCapture log;
  auto* r = world.CreateObject("R")->AddComponent<Recorder>();
  r->Schedule("NoSuchMethod", 0.1f);
  r->Schedule("NoSuchMethod", 0.1f);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("Recorder")) << log.Text();
  // A name that Recorder does not describe queues nothing, on the first call or the second.
  EXPECT_EQ(world.DelayedCallCount(), 0u);
}

}  // namespace
}  // namespace tc::test
