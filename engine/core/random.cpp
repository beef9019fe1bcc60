#include "engine/core/random.h"

namespace tc {

uint64_t Random::state_ = 0x853c49e6748fea9bULL;
uint64_t Random::inc_ = 0xda3e39cb94b95bdbULL;
uint64_t Random::seed_ = 0;

void Random::Seed(uint64_t seed) {
  seed_ = seed;
  state_ = 0;
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += 0x853c49e6748fea9bULL + seed;
  NextU32();
}

uint64_t Random::CurrentSeed() { return seed_; }

uint32_t Random::NextU32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  auto span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  // Multiply-shift keeps the draw unbiased enough for game spans and costs one draw.
  uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32u;
  return static_cast<int>(lo + static_cast<int64_t>(r));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
  return static_cast<float>(NextU32() >> 8u) / 16777215.0f;
}

float Random::Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

}  // namespace tc
