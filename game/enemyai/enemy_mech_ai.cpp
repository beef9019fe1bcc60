/*
 * Each frame turns the distance to the target into at most one skill start and one push of
 * movement. Both skill blocks share `canAct`: a start clears it, and the completion listeners
 * added in `FirstFrame` set it again.
 */
#include "game/enemyai/enemy_mech_ai.h"

#include "game/enemyai/enemy_brain_common.h"

namespace tc {

TC_REGISTER_COMPONENT(EnemyMechAI);

void EnemyMechAI::FirstFrame() {
  if (!user) user = GetComponentInParent<UnitBase>();
  if (UnitBase* player = PlayerByName(*this)) primaryTarget = player;
  for (Ref<Skill>* s : {&primary, &secondary, &ultimate, &longAttack})
    if (Skill* skill = s->Get()) skill->OnComplete.Add(this, [this] { CanAct(); });
  DisableOnDeath(*this, user.Get());
}

void EnemyMechAI::Frame() {
  UnitBase* target = primaryTarget.Get();
  if (BrainIdle(target)) return;
  const float distance = BrainDistance(*this, *target);
  if (!(distance < moveRange)) return;
  if (distance < attackRangeLong && canAct)
    if (Skill* s = longAttack.Get(); s && s->CanUse()) {
      s->Use();
      canAct = false;
    }
  // The list order is the priority, and a long attack started just above has already cleared
  // `canAct`.
  if (distance < attackRange && canAct)
    for (Ref<Skill>* choice : {&ultimate, &primary, &secondary})
      if (Skill* s = choice->Get(); s && s->CanUse()) {
        s->Use();
        canAct = false;
        break;
      }
  // With `reverseRange` 2 and `attackRange` 5 it backs off at 1, stands at 3 and advances at 6.
  if (Movement* move = movement.Get()) {
    // Backing off beats advancing.
    if (distance < reverseRange) WalkOverGaps(*this, *move, false, gaps);
    else if (distance > attackRange) WalkOverGaps(*this, *move, true, gaps);
  }
}

}  // namespace tc
