/*
 * Spreads one Execute over time: the routine re-aims the shared launcher, fires it, waits and
 * repeats, then completes.
 */
#include "game/projectiles/action_launch_multiple_projectile.h"

#include "engine/core/routine.h"

namespace tc {

TC_REGISTER_COMPONENT(ActionLaunchMultipleProjectile);

void ActionLaunchMultipleProjectile::Execute() {
  StartRoutine(Volley());
  if (launchSound)
    if (AudioSource* s = soundPlayer.Get()) s->PlayOneShot(launchSound);
}

void ActionLaunchMultipleProjectile::Complete() { OnComplete.Raise(); }

Routine ActionLaunchMultipleProjectile::Volley() {
  for (int i = 0; i < projectileAmount; ++i) {
    if (ActionLaunchProjectile* single = singleLaunch.Get()) {
      // With three references, five shots use 0, 1, 2, 0, 1. The launcher keeps the last one
      // afterwards.
      if (!directionalRefs.empty())
        single->directionReference = directionalRefs[static_cast<size_t>(i) % directionalRefs.size()];
      single->Execute();
    }
    co_await Seconds(launchInterval);
  }
  Complete();
}

}  // namespace tc
