#pragma once
// The command layer on a hero: its ordered skills, one at a time, jumps and walks, and the
// lock that keeps new commands out while a skill runs or a stagger lasts.
#include <vector>

#include "engine/core/component.h"

namespace tc {

class UnitBase;
class Movement;
class Skill;

/// Starts one skill at a time and locks out skills and jumps while one runs or the hero is
/// staggered. Walking is never locked.
class HeroController : public Component {
  TC_COMPONENT(HeroController, Component)
  Ref<UnitBase> user;
  Ref<Movement> movement;
  /// The hero's skills; the index is the slot that UseSkill takes.
  std::vector<Ref<Skill>> skills;
  bool isPerformingAction = false;
  /// Stagger value at which the lock lasts its full duration.
  float maxStaggerValue = 300;
  /// Longest stagger lock, in seconds.
  float maxStaggerDuration = 0.75f;

  template <class D>
  static void Describe(D& d) {
    d.Field("user", &HeroController::user);
    d.Field("movement", &HeroController::movement);
    d.Field("skills", &HeroController::skills);
    d.Field("isPerformingAction", &HeroController::isPerformingAction);
    d.Field("maxStaggerValue", &HeroController::maxStaggerValue);
    d.Field("maxStaggerDuration", &HeroController::maxStaggerDuration);
    d.Method("UseSkill", &HeroController::UseSkill);
    d.Method("Jump", &HeroController::Jump);
    d.Method("MoveForward", &HeroController::MoveForward);
    d.Method("MoveReverse", &HeroController::MoveReverse);
    d.Method("MoveDown", &HeroController::MoveDown);
    d.Method("CompleteAction", &HeroController::CompleteAction);
    d.Method("Stagger", &HeroController::Stagger);
    d.Method("CancelSkills", &HeroController::CancelSkills);
    d.Method("Disable", &HeroController::Disable);
  }

  /// Listens to the unit's death and staggers and to every listed skill's completion.
  void FirstFrame() override;

  /// Uses the skill in slot `skillId` unless a skill or a stagger holds the hero.
  void UseSkill(int skillId);
  void Jump();
  void MoveForward();
  void MoveReverse();
  void MoveDown() {}
  void CompleteAction();
  /// A hit's stagger: from 100 up it stops the skills and locks the hero for a while.
  void Stagger(float staggerValue);
  /// Stops every skill without touching the lock (a stun begins).
  void CancelSkills();
  void Disable() { SetEnabled(false); }

  /// Stagger values below this do nothing.
  static constexpr float kStaggerThreshold = 100;
  /// Seconds the lock lasts for a stagger of `staggerValue`.
  float StaggerDuration(float staggerValue) const;

 private:
  // Set when a completion arrives while Use() is still running, so the use's result does not
  // re-lock a hero whose skill already ended.
  bool completedDuringUse_ = false;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "game/skills/skill.h"
#include "game/units/movement.h"
#include "game/units/unit_base.h"
