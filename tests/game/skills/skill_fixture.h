#pragma once
// A unit with a skill on a child object, and actions that journal what they are told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/skills/skill.h"
#include "game/units/damage.h"
#include "game/units/status_effect_control.h"
#include "game/units/unit_base.h"

namespace tc::test {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

/// Journals "<label>.Execute" and "<label>.Complete". With `completeAfter` of 0 it completes
/// inside Execute; above 0 it completes itself that many seconds later (a delayed call, which a
/// skill's Stop does not cancel); below 0 it never completes by itself.
class JournalAction : public SkillAction {
  TC_COMPONENT(JournalAction, SkillAction)
  std::string label = "A";
  float completeAfter = 0;  // seconds
  int executes = 0;
  int completes = 0;

  template <class D>
  static void Describe(D& d) {
    SkillAction::Describe(d);
  }
  void Execute() override {
    ++executes;
    Journal().push_back(label + ".Execute");
    if (completeAfter == 0) Complete();
    else if (completeAfter > 0) Schedule("Complete", completeAfter);
  }
  void Complete() override {
    ++completes;
    Journal().push_back(label + ".Complete");
    OnComplete.Raise();
  }
};

/// A condition with a readiness set by the test, counting checks and payments.
class FixedCondition : public SkillCondition {
  TC_COMPONENT(FixedCondition, SkillCondition)
  float readiness = 1;
  int checks = 0;
  int payments = 0;
  template <class D>
  static void Describe(D& d) {
    SkillCondition::Describe(d);
  }
  float CheckCondition() override {
    ++checks;
    return readiness;
  }
  void Use() override { ++payments; }
};

class SkillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Journal().clear();
    unit = world.CreateObject("Fighter")->AddComponent<UnitBase>();
    unit->hp = unit->maxHp = 100;
    unit->affinity = Affinity::Enemy;
    status = unit->object().AddComponent<StatusEffectControl>();
    skillObject = world.CreateObject("Punch", &unit->object());
    skill = skillObject->AddComponent<Skill>();
  }

  JournalAction* AddAction(const std::string& label, float completeAfter = 0) {
    auto* a = world.CreateObject(label, skillObject)->AddComponent<JournalAction>();
    a->label = label;
    a->completeAfter = completeAfter;
    skill->actions.emplace_back(a);
    return a;
  }
  template <class C>
  C* AddCondition() {
    auto* c = skillObject->AddComponent<C>();
    skill->conditions.emplace_back(c);
    return c;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(Time::kHeadlessFrameTime);
  }
  /// Runs frames until `done` holds; returns the game seconds that took, or -1.
  template <class F>
  double SecondsUntil(F done, double limit = 30) {
    const double start = Time::time;
    while (!done()) {
      if (Time::time - start > limit) return -1;
      Frames(1);
    }
    return Time::time - start;
  }
  /// Counts the skill's completions.
  int* CountCompletions() {
    auto* n = new int(0);
    owned_.emplace_back(n);
    skill->OnComplete.Add([n] { ++*n; });
    return n;
  }

  World world;
  UnitBase* unit = nullptr;
  StatusEffectControl* status = nullptr;
  SceneObject* skillObject = nullptr;
  Skill* skill = nullptr;

 private:
  std::vector<std::unique_ptr<int>> owned_;
};

}  // namespace tc::test
