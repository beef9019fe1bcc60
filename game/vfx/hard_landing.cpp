/*
 * Measures falls and answers landings with an effect and a camera shake. Frame records the highest
 * point while off the ground, and the checker's event leads to Landed, which compares the two
 * heights unless a recent smash claims the landing.
 */
#include "game/vfx/hard_landing.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/units/unit_base.h"
#include "game/vfx/camera_shake.h"

namespace tc {

TC_REGISTER_COMPONENT(HardLanding);

void HardLanding::FirstFrame() {
  if (!groundCheck) {
    SceneObject* root = &object();
    if (UnitBase* unit = GetComponentInParent<UnitBase>()) root = &unit->object();
    groundCheck = root->GetComponentInChildren<GroundChecker>(true);
  }
  if (GroundChecker* g = groundCheck.Get()) g->OnGrounded.Add(this, [this] { Landed(); });
  if (Skill* s = smash.Get()) s->OnUse.Add(this, [this] { smashLeft_ = smashWindow; });
}

void HardLanding::Frame() {
  if (smashLeft_ > 0) smashLeft_ -= Time::frameTime;
  GroundChecker* g = groundCheck.Get();
  if (!g) return;
  const float y = g->object().position().y;
  if (g->onGround) {
    airborne_ = false;
    return;
  }
  if (!airborne_) {
    airborne_ = true;
    peak_ = y;
  }
  peak_ = std::max(peak_, y);
}

void HardLanding::Landed() {
  GroundChecker* g = groundCheck.Get();
  // Counts only if Frame has seen the unit off the ground since the last landing, so peak_ belongs
  // to this fall.
  if (!g || !airborne_) return;
  airborne_ = false;
  const Vec3 at = g->object().position();
  if (smashLeft_ > 0) {
    smashLeft_ = 0;
    ++smashLandings_;
    if (smashEffect) Instantiate(smashEffect, at);
    CameraShake::Shake(smashShake);
    return;
  }
  // A peak of 7 and a landing at 2 give a drop of 5: by default a shake of 0.3, with the cap of
  // 0.6 reached at 10.
  const float drop = peak_ - at.y;
  lastDrop_ = drop;
  if (drop < minDrop) return;
  ++hardLandings_;
  if (effect) Instantiate(effect, at);
  CameraShake::Shake(std::min(maxShake, drop * shakePerUnit));
}

}  // namespace tc
