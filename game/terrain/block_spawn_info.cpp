#include "game/terrain/block_spawn_info.h"

#include <cmath>
#include <limits>

namespace tc {

void BlockSpawnInfo::Tick(float time) {
  if (remainingUntilSpawn <= 0) canSpawn = true;
  else remainingUntilSpawn -= time;
}

void BlockSpawnInfo::Reset() {
  canSpawn = false;
  alreadySpawned = false;
  remainingUntilSpawn = spawnTime;
}

int BlockSpawnInfo::Copies() const {
  if (!(spawnAmount > 0)) return 0;
  // A bag of more copies than this is a data mistake; the cap keeps it from eating memory.
  constexpr float kMaxCopies = 1000;
  return static_cast<int>(std::ceil(std::fmin(spawnAmount, kMaxCopies)));
}

}  // namespace tc
