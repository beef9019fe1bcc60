#pragma once
// A world with a fixed frame time, units built in code, templates made from JSON, and a run
// master, for the modifier, projectile and brain suites.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/modes/game_master.h"
#include "game/units/damage.h"
#include "game/units/unit_base.h"

namespace tc::test {

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Random::Seed(7);
    savedSettings = ProjectSettings::Current();
    ProjectSettings& s = ProjectSettings::Current();
    s = ProjectSettings();
    s.layers = {"Default", "Ground", "Player", "Enemy", "Projectile", "Pickup", "Debris", "GroundCollider"};
    s.gravity = {0, 0};
  }
  void TearDown() override { ProjectSettings::Current() = savedSettings; }

  /// A unit of `side` with `hp` hit points at `at`; with a body, a dynamic weightless box.
  UnitBase* MakeUnit(const std::string& name, float hp, Affinity side = Affinity::Enemy, Vec2 at = {},
                     bool withBody = false, SceneObject* parent = nullptr) {
    SceneObject* o = world.CreateObject(name, parent);
    o->SetPosition({at.x, at.y, 0});
    auto* u = o->AddComponent<UnitBase>();
    u->unitName = name;
    u->hp = u->maxHp = hp;
    u->affinity = side;
    if (withBody) AddBody(*o);
    return u;
  }
  static Rigidbody2D* AddBody(SceneObject& o, Vec2 size = {1, 1}) {
    auto* body = o.AddComponent<Rigidbody2D>();
    body->gravityScale = 0;
    body->freezeRotation = true;
    o.AddComponent<BoxCollider2D>()->size = size;
    return body;
  }
  /// A template from JSON text, alive for the test.
  AssetRef<ObjectTemplate> Template(const std::string& json) {
    templates.emplace_back();
    templates.back().root = Json::parse(json);
    templates.back().assetName = templates.back().root.value("name", "template");
    return AssetRef<ObjectTemplate>(&templates.back());
  }
  /// A run master (its game over logs that there is no servant; tests read `gameIsOver`).
  GameMaster* MakeMaster() {
    SceneObject* o = world.CreateObject("GameMaster");
    return o->AddComponent<GameMaster>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(Time::kHeadlessFrameTime);
  }
  void RunSeconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  /// Root objects named `name` that are not going.
  int CountRoots(const std::string& name) const {
    int n = 0;
    for (SceneObject* o : world.roots()) n += (o->name == name && !o->IsMarkedForDestroy()) ? 1 : 0;
    return n;
  }
  SceneObject* FindRoot(const std::string& name) const {
    for (SceneObject* o : world.roots())
      if (o->name == name && !o->IsMarkedForDestroy()) return o;
    return nullptr;
  }
  /// A described field read as a probe reads it (private state included).
  static Json Field(const Component& c, const std::string& name) {
    const FieldInfo* f = c.Type().FindField(name);
    EXPECT_NE(f, nullptr) << name;
    return f ? f->save(dynamic_cast<const void*>(&c)) : Json();
  }

  World world;
  std::deque<ObjectTemplate> templates;
  ProjectSettings savedSettings;
  LogCapture log;
};

}  // namespace tc::test
