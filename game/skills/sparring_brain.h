#pragma once
// A small brain for test duels and sparring scenes.
#include <vector>

#include "engine/core/component.h"
#include "game/skills/skill.h"
#include "game/units/movement.h"
#include "game/units/unit_base.h"

namespace tc {

/// Walks up to the nearest living unit of another side and faces it, drops through a platform
/// or jumps when the target is below or above, and in reach uses the first of its skills that
/// starts. A hit whose stagger reaches `staggerThreshold` stops its skills and holds it still
/// for `staggerTime`. A stun switches it off like any brain.
class SparringBrain : public Component {
  TC_COMPONENT(SparringBrain, Component)
  Ref<UnitBase> user;  // defaults to the nearest unit up the hierarchy
  Ref<Movement> movement;
  std::vector<Ref<Skill>> skills;  // tried in order when in reach
  float attackRange = 1.5f;        // world units between centres, horizontally
  float heightTolerance = 1;       // world units of height difference before jumping or dropping
  float staggerThreshold = 100;    // stagger value that counts as a stagger
  float staggerTime = 0.5f;        // seconds held still after a stagger
  Ref<UnitBase> target;
  int staggers = 0;

  template <class D>
  static void Describe(D& d) {
    d.Field("user", &SparringBrain::user);
    d.Field("movement", &SparringBrain::movement);
    d.Field("skills", &SparringBrain::skills);
    d.Field("attackRange", &SparringBrain::attackRange);
    d.Field("heightTolerance", &SparringBrain::heightTolerance);
    d.Field("staggerThreshold", &SparringBrain::staggerThreshold);
    d.Field("staggerTime", &SparringBrain::staggerTime);
    d.Field("target", &SparringBrain::target);
    d.Field("staggers", &SparringBrain::staggers);
    d.Method("CancelSkills", &SparringBrain::CancelSkills);
  }

  /// Finds unit and movement, and listens for staggers.
  void FirstFrame() override;
  /// Picks a target, closes in, and attacks.
  void Frame() override;
  /// Stops every skill of the brain.
  void CancelSkills();

 private:
  UnitBase* FindTarget() const;
  bool Busy() const;
  float staggerTimer_ = 0;  // seconds left held still
};

}  // namespace tc
