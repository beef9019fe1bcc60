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
///
/// Where a run needs it, a spawn is placed as a player expects: past the right edge of the view
/// (`viewMargin`), standing on the ground under its point (`placeOnGround`), clear of the units and
/// buildings already there (`clearance`); a spot that cannot be found is looked for further ahead,
/// and, with `fallBackBehind`, behind the left edge of the view on the hero's side (a hero standing
/// before a pit wider than a walker can jump is still reached); the spawn waits for the next interval
/// when none fits. `maxAlive` bounds the crowd: no spawn
/// is added while that many of this spawner's units are alive, and units left `forgetBehind` world
/// units behind the view are removed, so a run where the hero stands still does not grow without end.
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
  int maxAlive = 0;          // live spawns at which spawning waits; 0: no limit
  float viewMargin = -1;     // world units past the view's right edge a spawn appears; < 0: at its point
  bool placeOnGround = false;  // stand the spawn on the ground under its point
  float clearance = 0;       // world units to either side kept free of other units and buildings
  float forgetBehind = 0;    // world units behind the view's left edge past which spawns are removed; 0: never
  bool fallBackBehind = false;  // no spot ahead (a pit, buildings): use one behind the view's left edge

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
    d.Field("maxAlive", &EnemySpawnerServant::maxAlive);
    d.Field("viewMargin", &EnemySpawnerServant::viewMargin);
    d.Field("placeOnGround", &EnemySpawnerServant::placeOnGround);
    d.Field("clearance", &EnemySpawnerServant::clearance);
    d.Field("forgetBehind", &EnemySpawnerServant::forgetBehind);
    d.Field("fallBackBehind", &EnemySpawnerServant::fallBackBehind);
    d.Field("rateRampCtr", &EnemySpawnerServant::rateRampCtr);
    d.Field("spawnCount", &EnemySpawnerServant::spawnCount_);
    d.Field("aliveCount", &EnemySpawnerServant::aliveCount_);
    d.Field("peakAlive", &EnemySpawnerServant::peakAlive_);
  }

  /// Advances the spawn timer and the ramp by the frame's game time.
  void Frame() override;

  /// Spawn times kept for the run summary; a long soak keeps only the first ones.
  static constexpr size_t kMaxRecordedSpawns = 2000;

  /// Game times (seconds since the world began) of the spawns so far, for the run summary.
  const std::vector<double>& spawnTimes() const { return spawnTimes_; }
  int spawnCount() const { return spawnCount_; }
  /// This spawner's units still alive, as counted at the last frame, and the most at any frame.
  int aliveCount() const { return aliveCount_; }
  int peakAlive() const { return peakAlive_; }
  /// Where a spawn meant for `point` goes: past the view, on the ground and clear of others.
  /// False when no such spot is found within a few tries ahead.
  bool PlaceSpawn(Vec2 point, Vec2& at) const;

 private:
  void SpawnAtRandomPoint();
  /// Looks for a free spot on the ground from `spot` on, `step` world units apart.
  bool FindSpot(Vec2 spot, float step, Vec2& at) const;
  /// Drops spawns that are gone or dead, removes those left far behind, counts the rest.
  void CountAlive();

  float rateRampCtr = 0;  // seconds since the last ramp step
  int spawnCount_ = 0;  // objects created so far
  int aliveCount_ = 0;
  int peakAlive_ = 0;
  std::vector<double> spawnTimes_;
  std::vector<Ref<SceneObject>> spawned_;  // this spawner's units that may still be alive
};

}  // namespace tc
