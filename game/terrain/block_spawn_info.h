#pragma once
// One kind of terrain block in the builder's bag, with the cool-down of a special block.
#include "engine/core/assets.h"
#include "engine/core/reflect.h"
#include "engine/data/content.h"

namespace tc {

/// A kind of terrain block: its template, how many copies join the bag at a time, and (for a
/// special block) how long it waits before it may join again.
struct BlockSpawnInfo {
  TC_RECORD(BlockSpawnInfo)
  AssetRef<ObjectTemplate> spawnedGround;  // carries an EnvironmentBlock
  float remainingUntilSpawn = 0;           // seconds of cool-down left
  float spawnTime = 0;                     // seconds of cool-down restarted at every draw
  float spawnAmount = 1;                   // copies per filling; a fraction counts as the next whole number
  bool canSpawn = false;
  bool alreadySpawned = false;
  bool isSlope = false;     // marks a slope; nothing depends on it
  float yDifference = 0;    // world units added to the ground level of every later block

  /// Counts the cool-down down by `time` seconds; once it has run out, sets `canSpawn`.
  void Tick(float time);
  /// Marks the copies of this cool-down as put into the bag.
  void Consume() { alreadySpawned = true; }
  /// Starts the cool-down again from `spawnTime`.
  void Reset();
  /// Copies that one filling puts into the bag (2.5 gives 3, 0 or less gives none).
  int Copies() const;

  template <class D>
  static void Describe(D& d) {
    d.Field("spawnedGround", &BlockSpawnInfo::spawnedGround);
    d.Field("remainingUntilSpawn", &BlockSpawnInfo::remainingUntilSpawn);
    d.Field("spawnTime", &BlockSpawnInfo::spawnTime);
    d.Field("spawnAmount", &BlockSpawnInfo::spawnAmount);
    d.Field("canSpawn", &BlockSpawnInfo::canSpawn);
    d.Field("alreadySpawned", &BlockSpawnInfo::alreadySpawned);
    d.Field("isSlope", &BlockSpawnInfo::isSlope);
    d.Field("yDifference", &BlockSpawnInfo::yDifference);
  }
};

/// One entry of the bag: a regular block (`blocks[index]`) or a special one (`specialBlocks[index]`).
struct BlockPoolEntry {
  TC_RECORD(BlockPoolEntry)
  bool special = false;
  int index = 0;

  bool operator==(const BlockPoolEntry&) const = default;

  template <class D>
  static void Describe(D& d) {
    d.Field("special", &BlockPoolEntry::special);
    d.Field("index", &BlockPoolEntry::index);
  }
};

}  // namespace tc
