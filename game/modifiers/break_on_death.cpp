/*
 * Waits for a unit's death, then sets a list of rigid bodies loose and spawns an optional effect;
 * without a unit it stays idle.
 */
#include "game/modifiers/break_on_death.h"

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "game/modifiers/unit_lookup.h"

namespace tc {

TC_REGISTER_COMPONENT(BreakOnDeath);

void BreakOnDeath::FirstFrame() {
  if (!user) user = NearestUnit(*this);
  if (user) user->OnDeath.Add(this, [this] { Death(); });
}

void BreakOnDeath::Death() {
  // Three passes: every part is loose before any is pushed.
  for (auto& t : targets)
    if (Rigidbody2D* b = t.Get()) b->SetBodyType(RigidbodyType2D::Dynamic);
  // Numbers are drawn only for bodies that still exist, so a missing one shifts the draws of those
  // after it.
  for (auto& t : targets)
    if (Rigidbody2D* b = t.Get())
      b->AddForce({static_cast<float>(Random::Range(8, 12)), static_cast<float>(Random::Range(0, 4))},
                  ForceMode2D::Impulse);
  // Force mode acts over one physics step, so it turns a part far less than an impulse of the same
  // number.
  for (auto& t : targets)
    if (Rigidbody2D* b = t.Get()) b->AddTorque(static_cast<float>(Random::Range(-100, 100)), ForceMode2D::Force);
  if (breakEffect) {
    SceneObject* marker = deathEffectPos.Get();
    Instantiate(breakEffect, marker ? marker->position() : object().position());
  }
}

}  // namespace tc
