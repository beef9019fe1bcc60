/*
 * Sets off a sprite shatterer when a unit dies; both are taken from this object at creation if not
 * set, before the first frame subscribes.
 */
#include "game/modifiers/explode_on_death.h"

namespace tc {

TC_REGISTER_COMPONENT(ExplodeOnDeath);

void ExplodeOnDeath::Created() {
  if (!exploder) exploder = GetComponent<SpriteShatterer>();
  if (!target) target = GetComponent<UnitBase>();
}

void ExplodeOnDeath::FirstFrame() {
  if (target) target->OnDeath.Add(this, [this] { Death(); });
}

void ExplodeOnDeath::Death() {
  if (SpriteShatterer* s = exploder.Get()) s->explode();
}

}  // namespace tc
