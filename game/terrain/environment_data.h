#pragma once
// The terrain settings of one area, as a data asset.
#include <string>
#include <vector>

#include "engine/data/data_asset.h"
#include "game/terrain/block_spawn_info.h"

namespace tc {

/// One area's terrain: its regular blocks and the ranges of heights and gaps.
/// (`environmentName` is the area's name: "Swamp", "Mountain" or "City".)
class EnvironmentData : public DataAsset {
  TC_DATA_ASSET(EnvironmentData, DataAsset)
  std::string environmentName;
  std::vector<BlockSpawnInfo> blocks;
  float minGround = 0;
  float maxGround = 0;
  bool randomHeights = false;
  float minGap = 0;
  float maxGap = 0;
  bool randomGaps = false;

  template <class D>
  static void Describe(D& d) {
    d.Field("environmentName", &EnvironmentData::environmentName);
    d.Field("blocks", &EnvironmentData::blocks);
    d.Field("minGround", &EnvironmentData::minGround);
    d.Field("maxGround", &EnvironmentData::maxGround);
    d.Field("randomHeights", &EnvironmentData::randomHeights);
    d.Field("minGap", &EnvironmentData::minGap);
    d.Field("maxGap", &EnvironmentData::maxGap);
    d.Field("randomGaps", &EnvironmentData::randomGaps);
  }
};

}  // namespace tc
