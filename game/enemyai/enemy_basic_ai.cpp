/*
 * Chooses one action a frame from the distance to the target and leaves the steps to WalkOverGaps.
 */
#include "game/enemyai/enemy_basic_ai.h"

#include "game/enemyai/enemy_brain_common.h"

namespace tc {

TC_REGISTER_COMPONENT(EnemyBasicAI);

void EnemyBasicAI::FirstFrame() {
  if (!user) user = GetComponentInParent<UnitBase>();
  if (UnitBase* hero = RunHero()) primaryTarget = hero;
  DisableOnDeath(*this, user.Get());
}

void EnemyBasicAI::Frame() {
  UnitBase* target = primaryTarget.Get();
  if (BrainIdle(target)) return;
  const float distance = BrainDistance(*this, *target);
  // Written as a negation so that a NaN distance also stops here.
  if (!(distance < moveRange)) return;
  Movement* move = movement.Get();
  // With weaponRange 4, distance 3 retreats, 5 advances and exactly 4 does neither.
  if (distance < weaponRange) {
    if (Skill* w = weapon.Get(); w && w->CanUse()) w->Use();
    if (move) WalkOverGaps(*this, *move, false, gaps);
  } else if (distance > weaponRange) {
    if (move) WalkOverGaps(*this, *move, true, gaps);
  }
}

}  // namespace tc
