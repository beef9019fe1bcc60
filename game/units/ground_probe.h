#pragma once
// Where the ground is under a point: the top of the first solid ground or platform below it.
#include <array>
#include <cstdint>

#include "engine/core/math.h"

namespace tc {

class Collider2D;

/// The colliders some probes met, each with whether it was a trigger then: a probe's answer
/// turns on that alone (it looks through triggers), so the answers hold while these do and
/// the query stamp (Physics2D::QueryStamp) holds.
struct GroundProbeWitness {
  static constexpr int kMax = 8;
  std::array<const Collider2D*, kMax> colliders{};
  std::array<bool, kMax> triggers{};
  int count = 0;
  bool overflow = false;  // met more than kMax: nothing can be said

  void Clear() { count = 0, overflow = false; }
  void Add(const Collider2D& c);
  /// Whether every collider met is still the trigger or solid it was.
  bool Holds() const;
};

/// The ground and platform layers of the current project, as a mask.
uint32_t GroundProbeMask();

/// Looks straight down from `from` for up to `depth` world units on the ground and platform
/// layers, seeing through triggers (the background's clean-up sensors share the ground's layer).
/// True with the hit's height in `groundY` when solid ground is there.
bool GroundBelow(Vec2 from, float depth, float& groundY);
/// The same on the layers of `mask` (GroundProbeMask's, found once for several probes); the
/// colliders met go into `witness` when one is given.
bool GroundBelow(Vec2 from, float depth, uint32_t mask, float& groundY, GroundProbeWitness* witness = nullptr);

}  // namespace tc
