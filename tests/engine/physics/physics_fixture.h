#pragma once
// A world with helpers to build bodies and colliders in code, and a component that writes
// down every contact it hears.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_world2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace tc::test {

/// Writes "Label:enter:Other" (enter, stay, exit, collide) into a shared journal, and can run
/// a hook inside the callback.
class ContactLog : public Component {
  TC_COMPONENT(ContactLog, Component)
 public:
  std::string label;
  std::function<void(const std::string& kind, Collider2D& other)> hook;
  Collision2D lastCollision;
  int collisions = 0;

  static std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
  }
  void TriggerEnter(Collider2D& other) override { Note("enter", other); }
  void TriggerStay(Collider2D& other) override { Note("stay", other); }
  void TriggerExit(Collider2D& other) override { Note("exit", other); }
  void CollisionEnter(Collision2D& c) override {
    lastCollision = c;
    ++collisions;
    Note("collide", *c.collider);
  }

 private:
  void Note(const std::string& kind, Collider2D& other) {
    Journal().push_back(label + ":" + kind + ":" + other.object().name);
    if (hook) hook(kind, other);
  }
};

/// Builds objects in a world: at a position (local under a parent), components with their
/// fields set before they hear Created, as the loader does.
struct Builder {
  World& world;
  SceneObject* Make(const std::string& name, Vec2 pos = {}, SceneObject* parent = nullptr) {
    SceneObject* o = world.CreateObject(name, parent);
    if (parent) o->SetLocalPosition(pos);
    else o->SetPosition(pos);
    return o;
  }
  template <class T>
  T* Add(SceneObject* o, const std::function<void(T&)>& set = {}) {
    world.BeginBatch();
    T* c = o->AddComponent<T>();
    if (set) set(*c);
    world.EndBatch();
    return c;
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    ProjectSettings::Current() = ProjectSettings{};
    ContactLog::Journal().clear();
    // One step per frame: frames of exactly the physics step.
    world.headless = false;
  }
  void TearDown() override { ProjectSettings::Current() = ProjectSettings{}; }

  /// Runs `n` frames of one physics step each.
  void Steps(int n = 1) {
    for (int i = 0; i < n; ++i) world.RunFrame(Time::kFixedDeltaTime);
  }
  /// Runs one step and returns (and clears) what the logs heard in it.
  std::vector<std::string> StepJournal() {
    ContactLog::Journal().clear();
    Steps(1);
    auto out = ContactLog::Journal();
    ContactLog::Journal().clear();
    return out;
  }

  SceneObject* Make(const std::string& name, Vec2 pos = {}, SceneObject* parent = nullptr) {
    return Builder{world}.Make(name, pos, parent);
  }
  template <class T>
  T* Add(SceneObject* o, const std::function<void(T&)>& set = {}) {
    return Builder{world}.Add<T>(o, set);
  }
  Rigidbody2D* Body(SceneObject* o, RigidbodyType2D type = RigidbodyType2D::Dynamic, float gravityScale = 0) {
    return Add<Rigidbody2D>(o, [&](Rigidbody2D& rb) {
      rb.bodyType = type;
      rb.gravityScale = gravityScale;
    });
  }
  BoxCollider2D* Box(SceneObject* o, Vec2 size = {1, 1}, bool trigger = false, Vec2 offset = {}) {
    return Add<BoxCollider2D>(o, [&](BoxCollider2D& b) {
      b.size = size;
      b.isTrigger = trigger;
      b.offset = offset;
    });
  }
  CircleCollider2D* Circle(SceneObject* o, float radius = 0.5f, bool trigger = false, Vec2 offset = {}) {
    return Add<CircleCollider2D>(o, [&](CircleCollider2D& c) {
      c.radius = radius;
      c.isTrigger = trigger;
      c.offset = offset;
    });
  }
  ContactLog* Log(SceneObject* o, const std::string& label) {
    return Add<ContactLog>(o, [&](ContactLog& l) { l.label = label; });
  }
  /// Names of the objects of the colliders overlapping a small circle.
  static std::vector<std::string> NamesAt(Vec2 p, float radius = 0.05f, uint32_t mask = Physics2D::kAllLayers) {
    std::vector<std::string> out;
    for (Collider2D* c : Physics2D::OverlapCircle(p, radius, mask)) out.push_back(c->object().name);
    return out;
  }
  static std::vector<std::string> Only(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& l : lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }

  PhysicsWorld2D& physics() { return world.System<PhysicsWorld2D>(); }

  World world;
};

}  // namespace tc::test
