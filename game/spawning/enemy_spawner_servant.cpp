#include "game/spawning/enemy_spawner_servant.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace tc {

TC_REGISTER_COMPONENT(EnemySpawnerServant);

void EnemySpawnerServant::Frame() {
  spawnTime += Time::frameTime;
  if (spawnTime > spawnRate) {
    SpawnAtRandomPoint();
    spawnTime = 0;
  }
  if (rampingSpawn) {
    if (spawnRate > minSpawnRate) rateRampCtr += Time::frameTime;
    // Not clamped: the last step may take the interval below the minimum, where it stays.
    if (rateRampCtr >= rampUpInterval) {
      rateRampCtr = 0;
      spawnRate -= rampUpAmount;
    }
  }
}

void EnemySpawnerServant::SpawnAtRandomPoint() {
  if (spawnLocations.empty()) {
    Log::WarningOnce("spawner-points:" + object().Path(),
                     "EnemySpawnerServant on " + object().Path() + " has no spawn locations; nothing is spawned");
    return;
  }
  if (!spawnPool) {
    Log::WarningOnce("spawner-pool:" + object().Path(),
                     "EnemySpawnerServant on " + object().Path() + " has no spawn pool; nothing is spawned");
    return;
  }
  const int index = Random::Range(0, static_cast<int>(spawnLocations.size()));
  SceneObject* point = spawnLocations[static_cast<size_t>(index)].Get();
  if (!point) return;
  if (spawnPool->SpawnEnemy(point->position().xy())) {
    ++spawnCount_;
    if (spawnTimes_.size() < kMaxRecordedSpawns) spawnTimes_.push_back(Time::time);
  }
}

}  // namespace tc
