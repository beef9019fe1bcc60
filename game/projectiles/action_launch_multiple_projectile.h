#pragma once
// The skill action that fires a timed volley through a single launcher.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "game/projectiles/action_launch_projectile.h"

namespace tc {

/// Fires `projectileAmount` shots through `singleLaunch`, one every `launchInterval` seconds,
/// aiming each with the next of `directionalRefs` in turn; completes after the wait that
/// follows the last shot.
class ActionLaunchMultipleProjectile : public SkillAction {
  TC_COMPONENT(ActionLaunchMultipleProjectile, SkillAction)
  Ref<ActionLaunchProjectile> singleLaunch;
  int projectileAmount = 0;
  float launchInterval = 0;  // seconds
  std::vector<Ref<SceneObject>> directionalRefs;
  Ref<AudioSource> soundPlayer;
  AssetRef<AudioClip> launchSound;

  template <class D>
  static void Describe(D& d) {
    SkillAction::Describe(d);
    d.Field("singleLaunch", &ActionLaunchMultipleProjectile::singleLaunch);
    d.Field("projectileAmount", &ActionLaunchMultipleProjectile::projectileAmount);
    d.Field("launchInterval", &ActionLaunchMultipleProjectile::launchInterval);
    d.Field("directionalRefs", &ActionLaunchMultipleProjectile::directionalRefs);
    d.Field("soundPlayer", &ActionLaunchMultipleProjectile::soundPlayer);
    d.Field("launchSound", &ActionLaunchMultipleProjectile::launchSound);
  }

  /// Starts the volley as a routine of this component and plays the launch sound.
  void Execute() override;
  /// Raises OnComplete; a volley under way goes on.
  void Complete() override;

 private:
  Routine Volley();
};

}  // namespace tc
