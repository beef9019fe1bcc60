#pragma once
// One entry of a spawning pool: which template, from when, until when, how many per refill.
#include "engine/core/assets.h"
#include "engine/core/serialize.h"
#include "engine/data/content.h"

namespace tc {

/// A kind of enemy (or building) in a pool, eligible by the run's game time.
struct EnemyData {
  TC_RECORD(EnemyData)
  AssetRef<ObjectTemplate> obj;
  float unlockTime = 0;  // seconds of game time; eligible only after it
  float lockTime = 0;    // seconds of game time; no longer refilled from it on; 0 = never
  int amount = 0;        // copies put into the bag per refill

  template <class D>
  static void Describe(D& d) {
    d.Field("obj", &EnemyData::obj);
    d.Field("unlockTime", &EnemyData::unlockTime);
    d.Field("lockTime", &EnemyData::lockTime);
    d.Field("amount", &EnemyData::amount);
  }
};

}  // namespace tc
