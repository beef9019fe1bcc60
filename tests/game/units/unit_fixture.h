/*
 * Shared ground for the unit tests: a fixture that owns a world, builds units in it and steps it
 * by a fixed frame time, so that results repeat from run to run. A separate recorder subscribes to
 * a unit's events and turns them into strings, letting a test compare their order and values.
 */
#pragma once
// A world with a fixed frame time, and units built in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/units/damage.h"
#include "game/units/status_effect_control.h"
#include "game/units/unit_base.h"

namespace tc::test {

class UnitTest : public ::testing::Test {
 protected:
  // Time is static and outlives a test, so a changed time scale would leak into the next one; a
  // fixture overriding this must call it first.
  void SetUp() override { Time::Reset(); }

  /// A unit with `hp` of `hp` hit points at `x`.
  UnitBase* MakeUnit(const std::string& name, float hp, float armor = 0, float x = 0) {
    SceneObject* o = world.CreateObject(name);
    o->SetPosition({x, 0, 0});
    auto* u = o->AddComponent<UnitBase>();
    u->unitName = name;
    u->hp = hp;
    u->maxHp = hp;
    u->armor = armor;
    return u;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(Time::kHeadlessFrameTime);
  }
  // The packet and the status list share this record, and its duration counts down in place, so
  // give each packet a fresh one.
  static StatusEffectPtr Stun(float seconds) {
    auto e = std::make_shared<StatusEffect>();
    e->status = StatusType::Stun;
    e->duration = seconds;
    return e;
  }

  World world;
};

/// Records every event a unit raises, in order.
struct UnitEvents {
  std::vector<std::string> log;
  // The handlers capture this recorder's address, so it must stay in place for as long as the unit
  // can raise events.
  explicit UnitEvents(UnitBase& u) {
    u.OnTakeDamage.Add([this](Damage& d) { log.push_back("TakeDamage " + Num(d.damage)); });
    u.OnTakeDamageValue.Add([this](float v) { log.push_back("TakeDamageValue " + Num(v)); });
    u.OnStaggerValue.Add([this](float v) { log.push_back("StaggerValue " + Num(v)); });
    u.OnHealValue.Add([this](float v) { log.push_back("HealValue " + Num(v)); });
    u.OnDeath.Add([this, &u] { log.push_back(std::string("Death isDead=") + (u.isDead ? "true" : "false")); });
    u.OnFlip.Add([this] { log.push_back("Flip"); });
    u.OnRemove.Add([this] { log.push_back("Remove"); });
  }
  // Trims the six decimals of to_string: 12.5 gives "12.500000", then "12.5"; 100 gives "100.",
  // then "100", the point having shielded its whole zeros.
  static std::string Num(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
};

}  // namespace tc::test
