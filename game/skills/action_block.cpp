/*
 * Runs a timed shield as a chain of scheduled calls that ends in Complete, and a heal that
 * finishes within its own Execute.
 */
#include "game/skills/action_block.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace tc {

TC_REGISTER_COMPONENT(ActionBlock);
TC_REGISTER_COMPONENT(ActionHeal);

void ActionBlock::Execute() {
  // Drops the lowering still pending from an earlier block, which would otherwise cut the new
  // shield short. A shield already up stays up through the new delay.
  CancelScheduled();
  if (AudioSource* player = audioPlayer.Get(); player && soundEffect) player->PlayOneShot(soundEffect);
  Schedule("ActivateShield", activationDelay);
}

void ActionBlock::ActivateShield() {
  if (SceneObject* b = blocker.Get()) b->SetActive(true);
  if (UnitBase* shield = blockerHp.Get()) {
    // A shield unit broken in an earlier block comes back alive and full.
    shield->isDead = false;
    shield->hp = shield->maxHp;
  }
  if (UnitBase* owner = mainHp.Get()) owner->isInvulnerable = true;
  Schedule("DeactivateShield", shieldDur);
}

void ActionBlock::DeactivateShield() {
  if (SceneObject* b = blocker.Get()) b->SetActive(false);
  if (UnitBase* owner = mainHp.Get()) owner->isInvulnerable = false;
  Complete();
}

void ActionHeal::FirstFrame() {
  if (!target) target = GetComponentInParent<UnitBase>();
  if (!target) Log::Warning(object().name + " has no owner!");
}

void ActionHeal::Execute() {
  if (ParticleSystem* p = healParticles.Get()) p->Play();
  if (AudioSource* player = soundPlayer.Get(); player && healSound) player->PlayOneShot(healSound);
  if (UnitBase* t = target.Get()) t->GainHealth(healAmount);
  Complete();
}

}  // namespace tc
