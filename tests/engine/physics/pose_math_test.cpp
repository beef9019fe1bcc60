// The pose round trip's shortcuts give the library's answers bit for bit: a stale or loose
// shortcut would move bodies by a rounding step and break replays.
#include "engine/physics/pose_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace tc::test {
namespace {

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Same bits, or both NaN (a NaN's payload is not part of the answer).
::testing::AssertionResult SameFloat(float fast, float plain) {
  if (Bits(fast) == Bits(plain) || (std::isnan(fast) && std::isnan(plain))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "fast " << fast << " (0x" << std::hex << Bits(fast) << ") vs plain " << plain
                                       << " (0x" << Bits(plain) << ")";
}

TEST(PoseMathTest, WrapAngleIsTheLibraryRemainderBitForBit) {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> angles = {0.0f, -0.0f, kPi, -kPi, std::nextafter(kPi, 4.0f), std::nextafter(-kPi, -4.0f),
                               std::nextafter(kPi, 0.0f), 2 * kPi, -2 * kPi, 3 * kPi, -3 * kPi, 1e-30f, -1e-30f,
                               std::numeric_limits<float>::denorm_min(), 1e6f, -1e6f, 1e30f, inf, -inf,
                               std::numeric_limits<float>::quiet_NaN()};
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> near(-8.0f, 8.0f), far(-1e4f, 1e4f);
  for (int i = 0; i < 20000; ++i) angles.push_back(i % 2 ? near(rng) : far(rng));
  for (float a : angles) EXPECT_TRUE(SameFloat(WrapAngle(a), std::remainder(a, 2.0f * kPi))) << "angle " << a;
}

TEST(PoseMathTest, RotationDegOfIsAffineRotationDegBitForBit) {
  // Unturned, mirrored, turned and degenerate matrices, with both signs of zero where the
  // shortcut looks.
  std::vector<Affine2> mats = {
      {}, {1, -0.0f, 0, 1, 3, 4}, {-1, 0, 0, 1, 0, 0}, {-1, -0.0f, 0, 1, 0, 0}, {1, 0, 0, -1, 0, 0},
      {-1, 0, 0, -1, 0, 0}, {2, 0, 0, 0.5f, 0, 0}, {0, 1, -1, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {-0.0f, 0, 0, 1, 0, 0},
      {1e-30f, 0, 0, 1, 0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0, 0, 1, 0, 0}};
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> deg(-720.0f, 720.0f), scale(-3.0f, 3.0f);
  for (int i = 0; i < 5000; ++i) {
    // Half of them unturned (the case the shortcut takes), the rest turned by any angle.
    const float r = i % 2 ? deg(rng) : 0.0f;
    mats.push_back(Affine2::Compose({scale(rng), scale(rng)}, r, {scale(rng), scale(rng)}));
  }
  for (const Affine2& m : mats)
    EXPECT_TRUE(SameFloat(RotationDegOf(m), m.RotationDeg())) << "a " << m.a << " b " << m.b << " c " << m.c << " d " << m.d;
}

}  // namespace
}  // namespace tc::test
