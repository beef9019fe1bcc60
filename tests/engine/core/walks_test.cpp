// The shortcuts of the frame's walks against the plain rules they stand for: the lists' kept
// "to be called" flags, and a transform change that stops early in a subtree already dirty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"

namespace tc::test::walks {

/// Notes its frames, and on its turn may change the lives of others (as game code does from
/// inside a walk).
class Walker : public Component {
  TC_COMPONENT(Walker, Component)
  template <class D>
  static void Describe(D&) {}
  static std::vector<const Walker*>& Heard() {
    static std::vector<const Walker*> heard;
    return heard;
  }
  std::function<void()> onFrame;
  int steps = 0;
  void Frame() override {
    Heard().push_back(this);
    // Once: it is dropped before it runs, as it may free this component's neighbours.
    if (std::function<void()> once = std::move(onFrame)) {
      onFrame = nullptr;
      once();
    }
  }
  void PhysicsStep() override {
    // A step must never reach a component the plain rule would leave out.
    EXPECT_TRUE(IsActiveAndEnabled());
    ++steps;
  }
};

/// Only steps, so it sits in one list.
class Stepper : public Component {
  TC_COMPONENT(Stepper, Component)
  template <class D>
  static void Describe(D&) {}
  void PhysicsStep() override {}
};

namespace {

// Random lives and deaths (inactive objects, disabled components, marks, frees, components
// made while a frame runs), checked after every move: each list's flags say exactly what the
// components' own flags say, and a frame calls exactly the live, started, unmarked ones in
// creation order.
TEST(FrameWalk, KeptCallFlagsAgreeWithTheComponentsThroughRandomLives) {
  Time::Reset();
  World world;
  std::mt19937 rng(11);
  auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  std::vector<SceneObject*> objects;
  std::vector<Ref<Component>> made;
  auto live = [&] {
    std::vector<Component*> out;
    for (auto& r : made)
      if (Component* c = r.Get()) out.push_back(c);
    return out;
  };
  auto makeOn = [&](SceneObject* o) {
    Component* c = pick(3) == 0 ? static_cast<Component*>(o->AddComponent<Stepper>()) : o->AddComponent<Walker>();
    made.emplace_back(c);
  };
  for (int i = 0; i < 6; ++i) {
    objects.push_back(world.CreateObject("O" + std::to_string(i), i > 2 ? objects[pick(objects.size())] : nullptr));
    makeOn(objects.back());
  }

  for (int move = 0; move < 600; ++move) {
    std::vector<Component*> comps = live();
    std::erase_if(objects, [](SceneObject* o) { return o->IsMarkedForDestroy(); });
    const size_t kind = pick(8);
    if (objects.empty() || kind == 0) {
      SceneObject* parent = objects.empty() || pick(2) ? nullptr : objects[pick(objects.size())];
      objects.push_back(world.CreateObject("O", parent));
      makeOn(objects.back());
    } else if (kind == 1) {
      makeOn(objects[pick(objects.size())]);
    } else if (kind == 2) {
      SceneObject* o = objects[pick(objects.size())];
      o->SetActive(!o->activeSelf());
    } else if (kind == 3 && !comps.empty()) {
      Component* c = comps[pick(comps.size())];
      c->SetEnabled(!c->IsEnabled());
    } else if (kind == 4 && !comps.empty() && pick(3) == 0) {
      world.Destroy(comps[pick(comps.size())]);
    } else if (kind == 5 && pick(4) == 0) {
      world.Destroy(objects[pick(objects.size())]);
    } else if (kind == 6 && !comps.empty()) {
      // A walker that, on its turn, disables, marks or makes another.
      if (auto* w = dynamic_cast<Walker*>(comps[pick(comps.size())])) {
        Ref<Component> other(comps[pick(comps.size())]);
        SceneObject* where = objects[pick(objects.size())];
        const size_t what = pick(3);
        w->onFrame = [&world, &made, other, where, what] {
          Component* o = other.Get();
          if (what == 0) {
            if (o) o->SetEnabled(false);
          } else if (what == 1) {
            if (o) world.Destroy(o);
          } else if (!where->IsMarkedForDestroy()) {
            made.emplace_back(where->AddComponent<Walker>());
          }
        };
      }
    } else {
      // A frame with no changes made inside it calls exactly the walkers live before it, in
      // creation order (those never started take their first frame at its start).
      bool quiet = true;
      std::vector<const Walker*> want;
      for (Component* c : live())
        if (auto* w = dynamic_cast<Walker*>(c)) {
          quiet = quiet && !w->onFrame;
          if (w->IsActiveAndEnabled() && w->IsCreated()) want.push_back(w);
        }
      Walker::Heard().clear();
      world.RunFrame(Time::kHeadlessFrameTime);
      if (quiet) {
        EXPECT_EQ(Walker::Heard(), want) << "move " << move;
      }
    }
    ASSERT_TRUE(world.CallFlagsAgree()) << "after move " << move << " (kind " << kind << ")";
  }
}

/// A hierarchy's pose by the plain rule: each world matrix composed from the root down.
Affine2 PlainWorld(const SceneObject* o) {
  std::vector<const SceneObject*> chain;
  for (const SceneObject* p = o; p; p = p->parent()) chain.push_back(p);
  Affine2 m = chain.back()->LocalMatrix();
  for (size_t i = chain.size() - 1; i-- > 0;) m = m * chain[i]->LocalMatrix();
  return m;
}

bool SameBits(const Affine2& a, const Affine2& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Random moves, re-parenting, new children, world-matrix reads and version reads on a small
// tree. A version read must differ from the reader's last one exactly when a change reached
// the object since (its own, an ancestor's, a move under a new parent), and every world matrix
// must be what composing the locals gives, however early the change walks stopped.
TEST(TransformWalk, EarlyStopsKeepVersionsAndWorldMatricesExact) {
  World world;
  std::mt19937 rng(5);
  auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  auto value = [&rng] { return std::uniform_real_distribution<float>(-3, 3)(rng); };
  struct Seen {
    SceneObject* object;
    bool read = false;
    uint64_t version = 0;
    bool changed = false;  // a change reached it since the read
  };
  std::vector<Seen> seen;
  auto add = [&](SceneObject* parent) {
    seen.push_back({world.CreateObject("N" + std::to_string(seen.size()), parent)});
  };
  add(nullptr);
  add(nullptr);
  for (int i = 0; i < 10; ++i) add(seen[pick(seen.size())].object);
  auto changedBelow = [&](SceneObject* top) {
    for (Seen& s : seen)
      if (s.object == top || s.object->IsDescendantOf(top)) s.changed = true;
  };

  for (int move = 0; move < 4000; ++move) {
    Seen& s = seen[pick(seen.size())];
    SceneObject* o = s.object;
    switch (pick(9)) {
      case 0: o->SetLocalPosition({value(), value(), value()}); changedBelow(o); break;
      case 1: o->SetLocalRotation(value() * 60); changedBelow(o); break;
      case 2: o->SetLocalScale({1 + value() * 0.1f, 1, 1}); changedBelow(o); break;
      case 3: o->SetLocalPose({value(), value(), 0}, value() * 30); changedBelow(o); break;
      case 4: {
        SceneObject* to = seen[pick(seen.size())].object;
        if (pick(4) == 0) to = nullptr;
        if (to == o->parent() || (to && (to == o || to->IsDescendantOf(o)))) break;
        o->SetParent(to, pick(2) == 0);
        changedBelow(o);
        break;
      }
      case 5:
        if (seen.size() < 24) add(o);
        break;
      case 6:
      case 7: {
        const uint64_t v = o->transformVersion();
        if (s.read) {
          EXPECT_EQ(v != s.version, s.changed) << "move " << move << " " << o->Path();
        }
        s = {o, true, v, false};
        break;
      }
      default:
        EXPECT_TRUE(SameBits(o->WorldMatrix(), PlainWorld(o))) << "move " << move << " " << o->Path();
        EXPECT_EQ(o->position().x, PlainWorld(o).tx) << "move " << move;
        break;
    }
  }
  for (const Seen& s : seen) EXPECT_TRUE(SameBits(s.object->WorldMatrix(), PlainWorld(s.object))) << s.object->Path();
}

}  // namespace
}  // namespace tc::test::walks
