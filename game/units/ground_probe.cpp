#include "game/units/ground_probe.h"

#include "engine/core/project_settings.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"

namespace tc {

bool GroundBelow(Vec2 from, float depth, float& groundY) {
  const ProjectSettings& s = ProjectSettings::Current();
  uint32_t mask = 0;
  for (const char* layer : {"Ground", "Platform"})
    if (int i = s.LayerIndex(layer); i >= 0) mask |= 1u << i;
  float left = depth;
  constexpr int kMaxTriggers = 6;  // sensors looked through before giving up
  for (int i = 0; i < kMaxTriggers && left > 0; ++i) {
    RaycastHit2D hit = Physics2D::Raycast(from, {0, -1}, left, mask);
    if (!hit) return false;
    if (!hit.collider->isTrigger) {
      groundY = hit.point.y;
      return true;
    }
    constexpr float kPast = 0.01f;
    left -= hit.distance + kPast;
    from = {from.x, hit.point.y - kPast};
  }
  return false;
}

}  // namespace tc
