/*
 * Builds a layer mask once on the first frame, then tests a small circle against it every frame.
 * The result is compared with the previous onGround, so the landing and take-off events are raised
 * on changes only.
 */
#include "game/units/ground_checker.h"

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics2d.h"

namespace tc {

TC_REGISTER_COMPONENT(GroundChecker);

void GroundChecker::FirstFrame() {
  const ProjectSettings& settings = ProjectSettings::Current();
  mask_ = 0;
  for (const std::string& name : groundLayers) {
    const int index = settings.LayerIndex(name);
    if (index < 0) {
      Log::Warning("GroundChecker on {}: groundLayers names '{}', which is not a layer of the project",
                   object().Path(), name);
      continue;
    }
    // Each layer sets the bit of its index: layers 0 and 3 together give 1 + 8 = 9.
    mask_ |= 1u << index;
  }
  if (!platformLayer.empty() && settings.LayerIndex(platformLayer) < 0)
    Log::Warning("GroundChecker on {}: platformLayer '{}' is not a layer of the project", object().Path(),
                 platformLayer);
}

void GroundChecker::Frame() {
  const Vec3 at = object().position();
  Physics2D::OverlapCircle(at.xy(), kCheckRadius, mask_, found_);
  // Only the first collider found counts, also for the platform test below.
  Collider2D* hit = found_.empty() ? nullptr : found_.front();
  touchedCollider_ = hit;
  // Drops the raw pointers so that none is held until the next frame.
  found_.clear();
  if (hit) {
    if (!onGround) OnGrounded.Raise();
    onGround = true;
    const int platform = ProjectSettings::Current().LayerIndex(platformLayer);
    if (platform >= 0 && hit->object().layer == platform) onPlatform = true;
  } else {
    if (onGround) OnLaunched.Raise();
    onGround = false;
    onPlatform = false;
  }
}

}  // namespace tc
