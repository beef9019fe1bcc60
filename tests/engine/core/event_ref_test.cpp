// Events and weak references.
#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "recorder.h"

namespace tc::test {
namespace {

// Pins down what may change while an event is being raised and what a weak reference reads once
// its target is gone; a last test covers the seeded random ranges. The event tests record calls in
// order, since each raise works from the handlers present when it began.
TEST(Event, HandlerAddedDuringARaiseIsFirstCalledAtTheNextRaise) {
  Event<int> e;
  std::vector<std::string> calls;
  e.Add([&](int v) {
    calls.push_back("first " + std::to_string(v));
    if (v == 1) e.Add([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  e.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
  e.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 2", "late 2"}));
}

TEST(Event, HandlerRemovedDuringARaiseIsStillCalledByIt) {
  Event<> e;
  std::vector<int> calls;
  Event<>::Id second = 0;
  e.Add([&] {
    calls.push_back(1);
    // The id is captured by reference because the second handler is added later. On the second
    // raise it names a handler already removed, which changes nothing.
    e.Remove(second);
  });
  second = e.Add([&] { calls.push_back(2); });
  e.Raise();
  e.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
}

TEST(Event, RaisesInSubscriptionOrderAndNestedRaisesSeeRemovals) {
  Event<int> e;
  std::vector<std::string> calls;
  Event<int>::Id b = 0;
  e.Add([&](int depth) {
    calls.push_back("a" + std::to_string(depth));
    if (depth == 0) {
      e.Remove(b);
      e.Raise(1);
    }
  });
  b = e.Add([&](int depth) { calls.push_back("b" + std::to_string(depth)); });
  e.Raise(0);
  // The nested raise starts after b was removed and calls only a; the outer raise began with both
  // and still reaches b.
  EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1", "b0"}));
}

TEST(Event, OwnerTiedHandlerStopsWhenTheOwnerIsDestroyed) {
  Time::Reset();
  World world;
  auto* owner = world.CreateObject("O")->AddComponent<Recorder>();
  Event<> e;
  int calls = 0;
  e.Add(*owner, [&] { ++calls; });
  e.Raise();
  world.Destroy(&owner->object());
  // Destroy only queues the object, so the flush is needed before the owner is gone and its
  // handler dropped.
  world.FlushDestroyed();
  e.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(e.Count(), 0u);
}

TEST(RefTest, ReadsEmptyAfterDestructionEvenWhenTheSlotIsReused) {
  Time::Reset();
  World world;
  SceneObject* a = world.CreateObject("A");
  Ref<SceneObject> ra(a);
  Ref<Recorder> rc(a->AddComponent<Recorder>());
  world.Destroy(a);
  world.FlushDestroyed();
  SceneObject* b = world.CreateObject("B");  // may take the freed slot
  b->AddComponent<Recorder>();
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rc);
  EXPECT_EQ(ra.Get(), nullptr);
  // A reference to a derived type converts to one of its base.
  Ref<Component> base = Ref<Recorder>(b->GetComponent<Recorder>());
  EXPECT_TRUE(base);
}

TEST(RandomTest, RangesFollowTheirBoundsAndRepeatForASeed) {
  Random::Seed(42);
  std::vector<int> first;
  bool sawLo = false, sawHiMinus1 = false;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(0, 5);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 5) << "the upper bound of a whole-number range is excluded";
    sawLo |= v == 0;
    sawHiMinus1 |= v == 4;
    if (i < 20) first.push_back(v);
    float f = Random::Range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
  }
  EXPECT_TRUE(sawLo && sawHiMinus1);
  EXPECT_EQ(Random::Range(3, 3), 3);
  // An empty or reversed range gives its first bound.
  EXPECT_EQ(Random::Range(5, 2), 5);
  Random::Seed(42);
  for (int v : first) {
    EXPECT_EQ(Random::Range(0, 5), v);
    // The float draw uses the same sequence, so leaving it out would shift every whole number
    // after the first.
    Random::Range(1.5f, 2.5f);
  }
}

}  // namespace
}  // namespace tc::test
