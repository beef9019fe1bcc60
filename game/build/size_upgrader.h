#pragma once
// The run hero grows with the score: bigger, faster, harder-hitting, seen from further away.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "game/battlehud/camera_follow.h"
#include "game/build/size_up_data.h"
#include "game/projectiles/action_launch_projectile.h"
#include "game/skills/action_melee_attack.h"
#include "game/spawning/enemy_pooling_servant.h"
#include "game/units/movement.h"

namespace tc {

/// In the run scene. Applies size 0 on its first frame, then steps up to size 1, 2 and 3 when the
/// score passes 10,000, 25,000 and 40,000 points (several in one frame if the score jumps), never
/// back. A step grows the hero and widens the camera over `scaleTime`, sets the top speed, the
/// camera offset, the laser's width and the projectiles' size and force, doubles the body-contact
/// damage and swaps the lists the enemy and building pools refill from.
class SizeUpgrader : public Component {
  TC_COMPONENT(SizeUpgrader, Component)
  Ref<Camera> mainCam;
  Ref<CameraFollow> camFollow;
  Ref<SceneObject> player;
  float scaleTime = 1;  // seconds a growth takes
  Ref<SceneObject> lazerScale;  // the laser's holder, scaled back so the beam keeps its world size
  Ref<Movement> locomotion;
  std::vector<SizeUpData> sizes;  // indices 0 to 3
  int currentSize = -1;           // the size applied last
  Ref<EnemyPoolingServant> enemyPool;
  Ref<EnemyPoolingServant> buildingPool;
  Ref<LineRenderer> lazerLine;  // the laser's beam, whose width each size sets
  Ref<ActionMeleeAttack> killerBox;
  std::vector<Ref<ActionLaunchProjectile>> projectileSizeUps;
  Ref<AudioSource> soundPlayer;
  AssetRef<AudioClip> upsizeSfx;

  /// Scores (points) above which the hero steps up to size 1, 2 and 3.
  static constexpr float kThresholds[] = {10000, 25000, 40000};

  template <class D>
  static void Describe(D& d) {
    d.Field("mainCam", &SizeUpgrader::mainCam);
    d.Field("camFollow", &SizeUpgrader::camFollow);
    d.Field("player", &SizeUpgrader::player);
    d.Field("scaleTime", &SizeUpgrader::scaleTime);
    d.Field("lazerScale", &SizeUpgrader::lazerScale);
    d.Field("locomotion", &SizeUpgrader::locomotion);
    d.Field("sizes", &SizeUpgrader::sizes);
    d.Field("currentSize", &SizeUpgrader::currentSize);
    d.Field("enemyPool", &SizeUpgrader::enemyPool);
    d.Field("buildingPool", &SizeUpgrader::buildingPool);
    d.Field("lazerLine", &SizeUpgrader::lazerLine);
    d.Field("killerBox", &SizeUpgrader::killerBox);
    d.Field("projectileSizeUps", &SizeUpgrader::projectileSizeUps);
    d.Field("soundPlayer", &SizeUpgrader::soundPlayer);
    d.Field("upsizeSfx", &SizeUpgrader::upsizeSfx);
    d.Method("SizeUp", &SizeUpgrader::SizeUp);
  }

  /// Applies size 0, without sound.
  void FirstFrame() override;
  /// Steps up when the run's score has passed the next threshold.
  void Frame() override;

  /// Applies size `sizeIdx`; an index outside `sizes` is reported and ignored.
  void SizeUp(int sizeIdx);

 private:
  Routine GrowHero(float target);
  Routine GrowCamera(float target);
  RoutineHandle heroGrowth_;
  RoutineHandle cameraGrowth_;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
