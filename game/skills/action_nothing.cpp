/*
 * Holds a skill up for a set time: Execute starts the Wait coroutine, which calls Complete when
 * its seconds have passed.
 */
#include "game/skills/action_nothing.h"

namespace tc {

TC_REGISTER_COMPONENT(ActionNothing);

void ActionNothing::Execute() {
  StartRoutine(Wait());
  if (AudioSource* player = soundPlayer.Get(); player && soundClip) player->PlayOneShot(soundClip);
  if (ParticleSystem* p = particles.Get()) p->Play();
  OnExecute.Raise();
}

Routine ActionNothing::Wait() {
  co_await Seconds(nothingTime);
  Complete();
}

}  // namespace tc
