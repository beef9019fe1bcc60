/*
 * Lets one skill use or prime another, completing even when the reference is empty.
 */
#include "game/skills/action_use_skill.h"

namespace tc {

TC_REGISTER_COMPONENT(ActionUseSkill);
TC_REGISTER_COMPONENT(ActionPrimeSkill);

void ActionUseSkill::Execute() {
  if (Skill* s = skill.Get()) s->Use();
  Complete();
}

void ActionPrimeSkill::Execute() {
  if (ConditionPrimed* p = target.Get()) p->primed = true;
  Complete();
}

}  // namespace tc
