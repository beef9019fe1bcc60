/*
 * Raises the run hero through its sizes as the score grows. Frame compares the score with the
 * thresholds and calls SizeUp for each step passed but not yet applied. SizeUp sets most values at
 * once and hands the two gradual ones, hero scale and camera size, to routines that advance once
 * per physics step. currentSize links the calls: it blocks repeated steps and names the size whose
 * speed the next step is measured from.
 */
#include "game/build/size_upgrader.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/modes/game_master.h"

namespace tc {

TC_REGISTER_COMPONENT(SizeUpgrader);

void SizeUpgrader::FirstFrame() { SizeUp(0); }

void SizeUpgrader::Frame() {
  GameMaster* master = GameMaster::instance.Get();
  if (!master) return;
  const float score = master->score;
  // Steps run in order instead of jumping to the last, because SizeUp adds force and doubles
  // damage on each call: a score of 30,000 at size 0 applies size 1, then size 2.
  for (int step = 1; step <= 3; ++step) {
    if (score > kThresholds[step - 1] && currentSize < step) {
      SizeUp(step);
      if (AudioSource* s = soundPlayer.Get(); s && upsizeSfx) s->PlayOneShot(upsizeSfx);
    }
  }
}

void SizeUpgrader::SizeUp(int sizeIdx) {
  if (sizeIdx < 0 || sizeIdx >= static_cast<int>(sizes.size())) {
    Log::Error("SizeUpgrader on {}: no size {} (it has {})", object().Path(), sizeIdx, sizes.size());
    return;
  }
  const SizeUpData& d = sizes[static_cast<size_t>(sizeIdx)];
  // The top speed moves by the step between sizes, so speed bought with the legs stays.
  const float previousSpeed = currentSize >= 0 ? sizes[static_cast<size_t>(currentSize)].maxSpeed : d.maxSpeed;
  if (SceneObject* holder = lazerScale.Get()) holder->SetLocalScale({1 / d.scale, 1 / d.scale, 0});
  // Stopped first so that two growths never write the same scale or camera size in turn.
  StopRoutine(heroGrowth_);
  StopRoutine(cameraGrowth_);
  heroGrowth_ = StartRoutine(GrowHero(d.scale));
  cameraGrowth_ = StartRoutine(GrowCamera(d.cameraSize));
  // While currentSize is -1 the difference is 0. Later, sizes with speeds 8 and 9 turn a maxSpd of
  // 8.5 into 9.5.
  if (Movement* m = locomotion.Get()) m->maxSpd += d.maxSpeed - previousSpeed;
  if (CameraFollow* follow = camFollow.Get()) follow->offset = d.cameraOffset;
  if (EnemyPoolingServant* pool = enemyPool.Get()) pool->enemies = d.enemySpawns;
  if (EnemyPoolingServant* pool = buildingPool.Get()) pool->enemies = d.buildingSpawns;
  if (LineRenderer* beam = lazerLine.Get()) beam->SetWidth(d.lazerWidth);
  if (ActionMeleeAttack* box = killerBox.Get()) box->damage.damage *= 2;
  currentSize = sizeIdx;
  for (const Ref<ActionLaunchProjectile>& p : projectileSizeUps)
    if (ActionLaunchProjectile* launcher = p.Get()) launcher->extraSize = d.extraProjectileSize;
  for (const Ref<ActionLaunchProjectile>& p : projectileSizeUps)
    if (ActionLaunchProjectile* launcher = p.Get()) launcher->directionalForce += d.extraProjectileLaunchForce;
}

namespace {
// The sign of x is the hero's facing; growth keeps it. (A plain function: a lambda kept in a
// coroutine's frame gives that frame a type without linkage.)
void ScaleKeepingFacing(SceneObject* hero, float s) {
  if (hero) hero->SetLocalScale({std::copysign(s, hero->localScale().x), s, 1});
}
}  // namespace

Routine SizeUpgrader::GrowHero(float target) {
  SceneObject* hero = player.Get();
  if (!hero) co_return;
  float current = std::fabs(hero->localScale().x);
  const float rate = scaleTime > 0 ? (target - current) / scaleTime : 0;
  while (true) {
    // Sets the exact target once current reaches or overshoots it. A smaller target, or a
    // scaleTime of 0, ends here on the first pass, so shrinking is immediate.
    if (!(target > current) || rate <= 0) {
      ScaleKeepingFacing(player.Get(), target);
      co_return;
    }
    current += Time::kFixedDeltaTime * rate;
    ScaleKeepingFacing(player.Get(), current);
    co_await NextPhysicsStep();
  }
}

Routine SizeUpgrader::GrowCamera(float target) {
  Camera* cam = mainCam.Get();
  if (!cam) co_return;
  float current = cam->orthographicSize;
  const float rate = scaleTime > 0 ? (target - current) / scaleTime : 0;
  while (true) {
    // Read again after each wait, since the camera may be gone by then.
    Camera* c = mainCam.Get();
    if (!c) co_return;
    if (!(target > current) || rate <= 0) {
      c->SetOrthographicSize(target);
      co_return;
    }
    current += Time::kFixedDeltaTime * rate;
    c->SetOrthographicSize(current);
    co_await NextPhysicsStep();
  }
}

}  // namespace tc
