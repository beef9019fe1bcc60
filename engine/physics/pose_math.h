#pragma once
// Angle arithmetic of the body <-> transform round trip, with the library calls skipped where
// their answer is known exactly: every body is pulled or pushed every step it moves, and most
// never turn.
#include <cmath>

#include "engine/core/math.h"

namespace tc {

/// std::remainder(radians, 2 pi): into [-pi, pi]. An angle already there is its own remainder
/// (the quotient rounds to 0, a tie at pi to even 0), so it comes back as it is.
inline float WrapAngle(float radians) {
  if (std::fabs(radians) <= kPi) return radians;
  return std::remainder(radians, 2.0f * kPi);
}

/// Affine2::RotationDeg, bit for bit: a matrix that does not turn (nearly every parent) has
/// atan2(+-0, x > 0) = +-0, so the call is skipped there.
inline float RotationDegOf(const Affine2& m) {
  const bool mirrored = m.Determinant() < 0;
  const float y = mirrored ? -m.b : m.b;
  const float x = mirrored ? -m.a : m.a;
  if (y == 0 && x > 0) return std::copysign(0.0f, y) * kRadToDeg;
  return std::atan2(y, x) * kRadToDeg;
}

}  // namespace tc
