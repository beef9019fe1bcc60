#pragma once
// A copy of the spawner settings: part of a campaign stage, or a data asset of its own.
#include <vector>

#include "engine/core/serialize.h"
#include "engine/data/data_asset.h"
#include "game/spawning/enemy_data.h"

namespace tc {

/// Mirrors the spawner's settings (content/data/spawning/<name>.json, or inside a stage's data).
/// Carried in the data for the stages; the spawner itself runs on its own fields.
struct SpawnData : public DataAsset {
  TC_DATA_ASSET(SpawnData, DataAsset)
  std::vector<EnemyData> enemies;
  float spawnRate = 0;       // seconds
  float minSpawnRate = 0;    // seconds
  bool rampingSpawn = false;
  float rampUpAmount = 0;    // seconds
  float rampUpInterval = 0;  // seconds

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
