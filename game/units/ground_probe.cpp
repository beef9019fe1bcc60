/*
 * Searches straight down for solid ground, passing through a limited number of trigger colliders
 * on the way. A witness, when given, records the colliders met and their trigger flags, so a
 * caller can later ask through Holds whether those flags are still the same.
 */
#include "game/units/ground_probe.h"

#include "engine/core/project_settings.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"

namespace tc {

void GroundProbeWitness::Add(const Collider2D& c) {
  if (count == kMax) {
    overflow = true;
    return;
  }
  colliders[static_cast<size_t>(count)] = &c;
  triggers[static_cast<size_t>(count)] = c.isTrigger;
  ++count;
}

// Reads through the stored pointers, so the recorded colliders must still exist. An overflowed
// record never holds, while an empty one does.
bool GroundProbeWitness::Holds() const {
  if (overflow) return false;
  for (int i = 0; i < count; ++i)
    if (colliders[static_cast<size_t>(i)]->isTrigger != triggers[static_cast<size_t>(i)]) return false;
  return true;
}

uint32_t GroundProbeMask() {
  const ProjectSettings& s = ProjectSettings::Current();
  uint32_t mask = 0;
  for (const char* layer : {"Ground", "Platform"})
    if (int i = s.LayerIndex(layer); i >= 0) mask |= 1u << i;
  return mask;
}

bool GroundBelow(Vec2 from, float depth, float& groundY) { return GroundBelow(from, depth, GroundProbeMask(), groundY); }

bool GroundBelow(Vec2 from, float depth, uint32_t mask, float& groundY, GroundProbeWitness* witness) {
  float left = depth;
  constexpr int kMaxTriggers = 6;  // sensors looked through before giving up
  for (int i = 0; i < kMaxTriggers && left > 0; ++i) {
    RaycastHit2D hit = Physics2D::Raycast(from, {0, -1}, left, mask);
    if (!hit) return false;
    if (witness) witness->Add(*hit.collider);
    if (!hit.collider->isTrigger) {
      groundY = hit.point.y;
      return true;
    }
    constexpr float kPast = 0.01f;
    // The step past the sensor is taken off the remaining depth too: with depth 2 and a sensor 0.5
    // down, 1.49 is left.
    left -= hit.distance + kPast;
    from = {from.x, hit.point.y - kPast};
  }
  return false;
}

}  // namespace tc
