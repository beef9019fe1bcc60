#pragma once
// What a terrain block puts on its spawn points when it appears.
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/data/content.h"

namespace tc {

/// Spawn points inside a block (relative to it, world units) and the templates one is drawn from.
struct BlockInfo {
  TC_RECORD(BlockInfo)
  std::vector<Vec2> spawnPositions;
  std::vector<AssetRef<ObjectTemplate>> possibleSpawnedItems;

  template <class D>
  static void Describe(D& d) {
    d.Field("spawnPositions", &BlockInfo::spawnPositions);
    d.Field("possibleSpawnedItems", &BlockInfo::possibleSpawnedItems);
  }
};

}  // namespace tc
