#pragma once
// The one seeded random source of the game: headless runs with the same seed repeat.
#include <cstdint>

namespace tc {

/// Seeded generator (PCG32); our own distributions so results do not depend on the library.
class Random {
 public:
  static void Seed(uint64_t seed);
  static uint64_t CurrentSeed();
  /// A whole number in [lo, hi); lo when hi <= lo.
  static int Range(int lo, int hi);
  /// A fraction in [lo, hi], both bounds included.
  static float Range(float lo, float hi);
  /// A fraction in [0, 1].
  static float Value();
  static uint32_t NextU32();

 private:
  static uint64_t state_;
  static uint64_t inc_;
  static uint64_t seed_;
};

}  // namespace tc
