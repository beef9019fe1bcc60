#pragma once
// When and where the run spawns: a timer over fixed spawn points, with a rate that ramps up.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "game/spawning/enemy_pooling_servant.h"

namespace tc {

/// Spawns one object from `spawnPool` at a random spawn point whenever more than `spawnRate`
/// seconds of game time have passed since the last spawn; with `rampingSpawn`, takes
/// `rampUpAmount` off the interval every `rampUpInterval` seconds while it is above
/// `minSpawnRate`. Everything runs on game time, so it stands still while the game is paused.
class EnemySpawnerServant : public Component {
  TC_COMPONENT(EnemySpawnerServant, Component)
  std::vector<Ref<SceneObject>> spawnLocations;
  Ref<EnemyPoolingServant> spawnPool;
  float spawnRate = 0;       // seconds between spawns
  float minSpawnRate = 0;    // seconds; the ramp runs only while spawnRate is above it
  bool rampingSpawn = false;
  float rampUpAmount = 0;    // seconds taken off spawnRate per ramp step
  float rampUpInterval = 0;  // seconds of game time between ramp steps
  float spawnTime = 0;       // seconds since the last spawn

  template <class D>
  static void Describe(D& d) {
    d.Field("spawnLocations", &EnemySpawnerServant::spawnLocations);
    d.Field("spawnPool", &EnemySpawnerServant::spawnPool);
    d.Field("spawnRate", &EnemySpawnerServant::spawnRate);
    d.Field("minSpawnRate", &EnemySpawnerServant::minSpawnRate);
    d.Field("rampingSpawn", &EnemySpawnerServant::rampingSpawn);
    d.Field("rampUpAmount", &EnemySpawnerServant::rampUpAmount);
    d.Field("rampUpInterval", &EnemySpawnerServant::rampUpInterval);
    d.Field("spawnTime", &EnemySpawnerServant::spawnTime);
    d.Field("rateRampCtr", &EnemySpawnerServant::rateRampCtr);
    d.Field("spawnCount", &EnemySpawnerServant::spawnCount_);
  }

  /// Advances the spawn timer and the ramp by the frame's game time.
  void Frame() override;

  /// Spawn times kept for the run summary; a long soak keeps only the first ones.
  static constexpr size_t kMaxRecordedSpawns = 2000;

  /// Game times (seconds since the world began) of the spawns so far, for the run summary.
  const std::vector<double>& spawnTimes() const { return spawnTimes_; }
  int spawnCount() const { return spawnCount_; }

 private:
  void SpawnAtRandomPoint();

  float rateRampCtr = 0;  // seconds since the last ramp step
  int spawnCount_ = 0;  // objects created so far
  std::vector<double> spawnTimes_;
};

}  // namespace tc
