// Finding components by type: the world's per-type rosters against a plain sweep of the scene.
#include <gtest/gtest.h>

#include <functional>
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
    if (round == 0) {
      EXPECT_EQ(world.FindAll<Plain>(), Sweep<Plain>(made));
    }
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

/// The first component of `o` that is a T and not marked, found the long way.
template <class T>
T* FirstOn(const SceneObject& o) {
  for (const auto& c : o.components())
    if (T* t = dynamic_cast<T*>(c.get()); t && !c->IsMarkedForDestroy()) return t;
  return nullptr;
}

// GetComponent keeps its answers per object: through making, disabling, marking and freeing
// (more types asked for than it keeps, so kept answers are also replaced), every answer is
// the plain walk's, asked in between the changes as well as after them.
TEST_F(RosterTest, GetComponentAgreesWithAWalkOfTheComponentsThroughEveryChange) {
  uint32_t seed = 777;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  auto check = [&](const std::string& when) {
    for (SceneObject* o : objects) {
      // Twice each: the second answer is the kept one.
      for (int twice = 0; twice < 2; ++twice) {
        EXPECT_EQ(o->GetComponent<Plain>(), FirstOn<Plain>(*o)) << when;
        EXPECT_EQ(o->GetComponent<Derived>(), FirstOn<Derived>(*o)) << when;
        EXPECT_EQ(o->GetComponent<Other>(), FirstOn<Other>(*o)) << when;
        EXPECT_EQ(o->GetComponent<Tagged>(), FirstOn<Tagged>(*o)) << when;
        EXPECT_EQ(o->GetComponent<Component>(), FirstOn<Component>(*o)) << when;
      }
    }
  };
  for (int round = 0; round < 30; ++round) {
    for (int i = 0; i < 6; ++i) {
      SceneObject* o = world.CreateObject("O");
      objects.push_back(o);
      Make(o, static_cast<int>(next(3)));
    }
    for (int i = 0; i < 12; ++i) {
      SceneObject* o = objects[next(static_cast<uint32_t>(objects.size()))];
      // Only some questions in between, so answers are kept across several changes.
      if (next(2) == 0) (void)o->GetComponent<Tagged>(), (void)o->GetComponent<Plain>();
      const uint32_t what = next(4);
      if (what == 0 || o->components().empty()) {
        Make(o, static_cast<int>(next(3)));
      } else {
        Component* c = o->components()[next(static_cast<uint32_t>(o->components().size()))].get();
        if (what == 1) world.Destroy(c);
        else if (what == 2) c->SetEnabled(!c->IsEnabled());
        else if (next(4) == 0) world.Destroy(o);
      }
    }
    check("after changes, round " + std::to_string(round));
    world.RunFrame(Time::kHeadlessFrameTime);
    std::erase_if(objects, [&](SceneObject* o) {
      for (const Made& m : made)
        if (Component* c = m.ref.Get(); c && &c->object() == o) return false;
      return true;  // freed (or left with no component the test made)
    });
    check("after the flush, round " + std::to_string(round));
  }
}

// What a look-up over an object's subtree may be kept by: changes inside it bump its
// treeVersion, changes elsewhere and non-structural ones do not.
TEST_F(RosterTest, TreeVersionMovesWithChangesInsideTheSubtreeOnly) {
  SceneObject* root = world.CreateObject("Root");
  SceneObject* child = world.CreateObject("Child", root);
  SceneObject* grandchild = world.CreateObject("Grandchild", child);
  SceneObject* elsewhere = world.CreateObject("Elsewhere");
  Make(grandchild, 0);
  Make(elsewhere, 0);
  struct Case {
    const char* change;
    std::function<void()> apply;
    bool bumpsRoot;
  };
  SceneObject* spare = nullptr;
  const std::vector<Case> cases = {
      {"a component on a grandchild", [&] { Make(grandchild, 1); }, true},
      {"a component elsewhere", [&] { Make(elsewhere, 2); }, false},
      {"a component disabled", [&] { grandchild->components()[0]->SetEnabled(false); }, false},
      {"an object inactive", [&] { child->SetActive(false); }, false},
      {"a new child below", [&] { spare = world.CreateObject("Spare", grandchild); }, true},
      {"a new object elsewhere", [&] { world.CreateObject("Other", elsewhere); }, false},
      {"a component marked, not yet freed", [&] { world.Destroy(grandchild->components()[1].get()); }, false},
      {"that component freed", [&] { world.RunFrame(Time::kHeadlessFrameTime); }, true},
      {"a child moved out", [&] { spare->SetParent(elsewhere); }, true},
      {"an object moved elsewhere", [&] { spare->SetParent(nullptr); }, false},
      {"an object moved in", [&] { spare->SetParent(root); }, true},
      {"a child freed", [&] { world.Destroy(spare); world.RunFrame(Time::kHeadlessFrameTime); }, true},
  };
  for (const Case& c : cases) {
    const uint64_t before = root->treeVersion();
    c.apply();
    EXPECT_EQ(root->treeVersion() != before, c.bumpsRoot) << c.change;
  }
}

}  // namespace
}  // namespace tc::test::roster
