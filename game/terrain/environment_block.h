#pragma once
// A terrain block: its length, and the things it puts on its spawn points.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/terrain/block_info.h"

namespace tc {

/// On every terrain block template. Fills its spawn points on its first frame.
class EnvironmentBlock : public Component {
  TC_COMPONENT(EnvironmentBlock, Component)
  std::vector<Vec2> dynamicSpawns;  // kept for the data; nothing reads it
  bool spawnDynamics = false;       // kept for the data; nothing reads it
  std::vector<BlockInfo> staticSpawns;
  float length = 4;  // world units along x

  template <class D>
  static void Describe(D& d) {
    d.Field("dynamicSpawns", &EnvironmentBlock::dynamicSpawns);
    d.Field("spawnDynamics", &EnvironmentBlock::spawnDynamics);
    d.Field("staticSpawns", &EnvironmentBlock::staticSpawns);
    d.Field("length", &EnvironmentBlock::length);
  }

  /// Creates one randomly chosen template at every spawn point, as a child of the block.
  void FirstFrame() override;
};

}  // namespace tc
