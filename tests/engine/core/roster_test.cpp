// Finding components by type: the world's per-type rosters against a plain sweep of the scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"

namespace tc::test::roster {

/// Not a component: found through components that also are one.
struct Tagged {
  virtual ~Tagged() = default;
  int tag = 0;
};

std::vector<int>& Frames() {
  static std::vector<int> frames;
  return frames;
}

class Plain : public Component {
  TC_COMPONENT(Plain, Component)
  int id = 0;
  template <class D>
  static void Describe(D&) {}
  void Frame() override { Frames().push_back(id); }
};
class Derived : public Plain, public Tagged {
  TC_COMPONENT(Derived, Plain)
  template <class D>
  static void Describe(D&) {}
};
class Other : public Component, public Tagged {
  TC_COMPONENT(Other, Component)
  template <class D>
  static void Describe(D&) {}
};

namespace {

/// Every component of the world in creation order, as made by the test.
struct Made {
  Ref<Component> ref;
  int kind = 0;  // 0 Plain, 1 Derived, 2 Other
  int id = 0;
};

template <class T>
std::vector<T*> Sweep(const std::vector<Made>& made) {
  std::vector<T*> out;
  for (const Made& m : made)
    if (Component* c = m.ref.Get(); c && !c->IsMarkedForDestroy())
      if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
  return out;
}

class RosterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Frames().clear();
  }

  void Make(SceneObject* o, int kind) {
    Component* c = nullptr;
    if (kind == 0) c = o->AddComponent<Plain>();
    else if (kind == 1) c = o->AddComponent<Derived>();
    else c = o->AddComponent<Other>();
    const int id = static_cast<int>(made.size()) + 1;
    if (auto* b = dynamic_cast<Plain*>(c)) b->id = id;
    made.push_back({Ref<Component>(c), kind, id});
  }

  void ExpectSameAsSweep(const std::string& when) {
    EXPECT_EQ(world.FindAll<Plain>(), Sweep<Plain>(made)) << when;
    EXPECT_EQ(world.FindAll<Derived>(), Sweep<Derived>(made)) << when;
    EXPECT_EQ(world.FindAll<Other>(), Sweep<Other>(made)) << when;
    EXPECT_EQ(world.FindAll<Tagged>(), Sweep<Tagged>(made)) << when;
    auto bases = Sweep<Plain>(made);
    EXPECT_EQ(world.FindFirst<Plain>(), bases.empty() ? nullptr : bases.front()) << when;
  }

  World world;
  std::vector<Made> made;
  std::vector<SceneObject*> objects;
};

// Rounds of making and destroying (whole objects and single components, some rounds with many
// holes at once, some types asked for only late), checked after every frame against a sweep:
// the same components, in creation order, and Frame heard by the live ones in that order.
TEST_F(RosterTest, FindAllAgreesWithASweepThroughMakingAndDestroying) {
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (int round = 0; round < 40; ++round) {
    const int makes = round % 7 == 0 ? 60 : 8;
    for (int i = 0; i < makes; ++i) {
      SceneObject* parent = !objects.empty() && next(3) == 0 ? objects[next(static_cast<uint32_t>(objects.size()))] : nullptr;
      if (parent && parent->IsMarkedForDestroy()) parent = nullptr;
      SceneObject* o = world.CreateObject("O", parent);
      objects.push_back(o);
      for (uint32_t k = 0, n = 1 + next(3); k < n; ++k) Make(o, static_cast<int>(next(3)));
    }
    // Before the first look-up of Derived the world has only seen Plain asked for.
    if (round == 0) EXPECT_EQ(world.FindAll<Plain>(), Sweep<Plain>(made));
    const int kills = round % 5 == 4 ? 40 : 5;
    for (int i = 0; i < kills && !made.empty(); ++i) {
      const Made& m = made[next(static_cast<uint32_t>(made.size()))];
      Component* c = m.ref.Get();
      if (!c) continue;
      if (next(2) == 0) world.Destroy(&c->object());
      else world.Destroy(c);
    }
    if (round > 1) ExpectSameAsSweep("after marking, round " + std::to_string(round));
    Frames().clear();
    world.RunFrame(Time::kHeadlessFrameTime);
    ExpectSameAsSweep("after the flush, round " + std::to_string(round));
    EXPECT_EQ(world.ComponentCount(), Sweep<Component>(made).size());
    // Components made this round hear their first Frame next round; the earlier ones now.
    Frames().clear();
    world.RunFrame(Time::kHeadlessFrameTime);
    std::vector<int> expected;
    for (Plain* b : Sweep<Plain>(made)) expected.push_back(b->id);
    EXPECT_EQ(Frames(), expected) << "round " << round;
    // Objects freed by the flush leave the test's list.
    std::vector<SceneObject*> alive;
    for (const Made& m : made)
      if (Component* c = m.ref.Get()) alive.push_back(&c->object());
    objects = alive;
  }
}

TEST_F(RosterTest, AComponentMarkedForDestructionIsNotFoundBeforeItIsFreed) {
  SceneObject* a = world.CreateObject("A");
  SceneObject* b = world.CreateObject("B");
  Make(a, 1);
  Make(b, 1);
  ASSERT_EQ(world.FindAll<Derived>().size(), 2u);
  world.Destroy(a);
  EXPECT_EQ(world.FindFirst<Derived>(), b->GetComponent<Derived>()) << "the marked one is skipped at once";
  EXPECT_EQ(world.FindAll<Derived>().size(), 1u);
  world.RunFrame(Time::kHeadlessFrameTime);
  EXPECT_EQ(world.FindAll<Derived>().size(), 1u);
  EXPECT_EQ(world.FindFirst<Other>(), nullptr);
}

}  // namespace
}  // namespace tc::test::roster
