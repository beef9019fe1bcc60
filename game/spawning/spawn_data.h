#pragma once
// A campaign stage's copy of the spawner settings.
#include <vector>

#include "engine/core/serialize.h"
#include "game/spawning/enemy_data.h"

namespace tc {

/// Mirrors the spawner's settings for a stage; carried in the data, read by no code.
struct SpawnData {
  TC_RECORD(SpawnData)
  std::vector<EnemyData> enemies;
  float spawnRate = 0;      // seconds
  float minSpawnRate = 0;   // seconds
  bool rampingSpawn = false;
  float rampUpAmount = 0;   // seconds
  float rampUpInterval = 0; // seconds

  template <class D>
  static void Describe(D& d) {
    d.Field("enemies", &SpawnData::enemies);
    d.Field("spawnRate", &SpawnData::spawnRate);
    d.Field("minSpawnRate", &SpawnData::minSpawnRate);
    d.Field("rampingSpawn", &SpawnData::rampingSpawn);
    d.Field("rampUpAmount", &SpawnData::rampUpAmount);
    d.Field("rampUpInterval", &SpawnData::rampUpInterval);
  }
};

}  // namespace tc
