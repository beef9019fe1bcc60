#pragma once
// Where the ground is under a point: the top of the first solid ground or platform below it.
#include "engine/core/math.h"

namespace tc {

/// Looks straight down from `from` for up to `depth` world units on the ground and platform
/// layers, seeing through triggers (the background's clean-up sensors share the ground's layer).
/// True with the hit's height in `groundY` when solid ground is there.
bool GroundBelow(Vec2 from, float depth, float& groundY);

}  // namespace tc
