/*
 * Scales another skill's cooldown for a while: Execute applies the change and schedules Deactivate
 * to undo it, with modified_ marking that originalValue is worth restoring.
 */
#include "game/skills/action_modify_cd.h"

#include "engine/core/scene_object.h"

namespace tc {

TC_REGISTER_COMPONENT(ActionModifyCd);

void ActionModifyCd::Execute() {
  if (SceneObject* fx = modEffect.Get()) fx->SetActive(true);
  if (ConditionCooldown* cd = target.Get()) {
    // A renewal keeps the true cooldown to restore, so the change never becomes permanent.
    if (!modified_) originalValue = cd->cooldown;
    // Worked out from the original: 10 s at a modifier of 0.5 stays 5 s when renewed, not 2.5.
    cd->cooldown = originalValue * modifier;
    modified_ = true;
  }
  if (ParticleSystem* p = activationEffect.Get()) p->Play();
  if (AudioSource* player = soundPlayer.Get(); player && activationSound) player->PlayOneShot(activationSound);
  // A renewal must not be ended by the earlier call.
  CancelScheduled("Deactivate");
  Schedule("Deactivate", duration);
  Complete();
}

void ActionModifyCd::Deactivate() {
  if (SceneObject* fx = modEffect.Get()) fx->SetActive(false);
  if (ConditionCooldown* cd = target.Get(); cd && modified_) cd->cooldown = originalValue;
  modified_ = false;
}

}  // namespace tc
