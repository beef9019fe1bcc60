/*
 * Each frame offers the skills to `TryUse` in a fixed order and then walks if the target is still
 * too far. `isPerformingAction` ties them together: a successful start sets it, and a skill's
 * completion clears it.
 */
#include "game/enemyai/enemy_rex_ai.h"

#include "game/enemyai/enemy_brain_common.h"

namespace tc {

TC_REGISTER_COMPONENT(EnemyRexAI);

void EnemyRexAI::FirstFrame() {
  if (!user) user = GetComponentInParent<UnitBase>();
  if (UnitBase* hero = RunHero()) primaryTarget = hero;
  for (Ref<Skill>* s : {&primaryAttack, &secondaryAttack, &dodgeSkill})
    if (Skill* skill = s->Get()) skill->OnComplete.Add(this, [this] { CompleteAction(); });
  DisableOnDeath(*this, user.Get());
}

void EnemyRexAI::TryUse(Skill* skill) {
  // Storing the result of `Use` means a refused start leaves the next offer in the same frame
  // open.
  if (skill && !isPerformingAction && skill->CanUse()) isPerformingAction = skill->Use();
}

void EnemyRexAI::Frame() {
  UnitBase* target = primaryTarget.Get();
  if (BrainIdle(target)) return;
  const float distance = BrainDistance(*this, *target);
  if (!(distance < moveRange)) return;
  if (distance < attackRange) TryUse(primaryAttack.Get());
  if (distance < dodgeRange) TryUse(dodgeSkill.Get());
  TryUse(secondaryAttack.Get());
  if (distance > attackRange)
    if (Movement* move = movement.Get()) WalkOverGaps(*this, *move, true, gaps);
}

}  // namespace tc
