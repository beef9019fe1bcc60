#pragma once
// Random draws for effects: their own stream per component, never the game's sequence.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"

namespace tc {

/// A whole number from 0 to `count` - 1. The stream starts from the game's seed and the
/// object, so a run's sounds repeat with its seed while play never sees the draws.
inline int EffectDraw(uint64_t& stream, const Component& owner, int count) {
  if (stream == 0) stream = Random::CurrentSeed() * 0x100000001B3ull ^ (owner.object().id() << 20) ^ 0xE4Full;
  uint64_t z = (stream += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return count <= 0 ? 0 : static_cast<int>((z >> 33) % static_cast<uint64_t>(count));
}

}  // namespace tc
