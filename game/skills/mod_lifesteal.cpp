/*
 * Turns each damage report of the skill into health for the target; references already set take
 * precedence over the lookup.
 */
#include "game/skills/mod_lifesteal.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace tc {

TC_REGISTER_COMPONENT(ModLifesteal);

void ModLifesteal::FirstFrame() {
  if (!target) {
    target = GetComponentInParent<UnitBase>();
    if (!target) Log::Warning("Lifesteal not attached to unit!");
  }
  if (!skill) {
    skill = GetComponent<Skill>();
    if (!skill) Log::Warning("Lifesteal not attached to skill!");
  }
  if (Skill* s = skill.Get()) s->OnDamageDealt.Add(this, [this](float dealt) { Heal(dealt); });
}

void ModLifesteal::Heal(float dealt) {
  if (!IsEnabled()) return;
  UnitBase* unit = target.Get();
  if (!unit) return;
  // With healAmount 20 and 50 damage dealt, Percentage heals 20 / 100 * 50 = 10, Numeric a flat
  // 20.
  unit->GainHealth(regenType == NumberType::Percentage ? healAmount / 100 * dealt : healAmount);
}

}  // namespace tc
