#pragma once
// Lays terrain blocks ahead of the tracked object, drawn from a bag, with heights, gaps, slopes
// and coin arcs over the gaps.
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/data/content.h"
#include "game/terrain/block_spawn_info.h"

namespace tc {

class SceneObject;

/// The run scene's terrain builder. Every frame it lays at most one block once the tracked
/// object passes `lastSpawnX`, and lets special blocks whose cool-down ran out join the bag.
class EnvironmentBuilderServant : public Component {
  TC_COMPONENT(EnvironmentBuilderServant, Component)
  std::vector<BlockSpawnInfo> blocks;
  std::vector<BlockSpawnInfo> specialBlocks;
  /// The bag the next block is drawn from; an entry may occur several times.
  std::vector<BlockPoolEntry> spawningPool;
  float blockSize = 0;  // world units: length of the block laid last
  Ref<SceneObject> trackerPosition;
  Ref<SceneObject> environmentTransform;
  AssetRef<ObjectTemplate> coin;
  float lastSpawnX = 0;   // world units: where the next block starts
  float lastSpawnY = 0;   // ground level of the last block, without yModifier
  float minGround = 0;
  float maxGround = 0;
  bool randomHeights = false;
  float minGap = 0;
  float maxGap = 0;
  bool randomGaps = false;
  float lastSpawnGap = 0;  // world units of gap after the last block
  float yModifier = 0;     // sum of the yDifference of every block laid so far, plus its start
  /// Lays a coin arc over every gap of a whole unit or more, just before the block after it.
  bool coinArcs = false;

  template <class D>
  static void Describe(D& d) {
    d.Field("blocks", &EnvironmentBuilderServant::blocks);
    d.Field("specialBlocks", &EnvironmentBuilderServant::specialBlocks);
    d.Field("spawningPool", &EnvironmentBuilderServant::spawningPool);
    d.Field("blockSize", &EnvironmentBuilderServant::blockSize);
    d.Field("trackerPosition", &EnvironmentBuilderServant::trackerPosition);
    d.Field("environmentTransform", &EnvironmentBuilderServant::environmentTransform);
    d.Field("coin", &EnvironmentBuilderServant::coin);
    d.Field("lastSpawnX", &EnvironmentBuilderServant::lastSpawnX);
    d.Field("lastSpawnY", &EnvironmentBuilderServant::lastSpawnY);
    d.Field("minGround", &EnvironmentBuilderServant::minGround);
    d.Field("maxGround", &EnvironmentBuilderServant::maxGround);
    d.Field("randomHeights", &EnvironmentBuilderServant::randomHeights);
    d.Field("minGap", &EnvironmentBuilderServant::minGap);
    d.Field("maxGap", &EnvironmentBuilderServant::maxGap);
    d.Field("randomGaps", &EnvironmentBuilderServant::randomGaps);
    d.Field("lastSpawnGap", &EnvironmentBuilderServant::lastSpawnGap);
    d.Field("yModifier", &EnvironmentBuilderServant::yModifier);
    d.Field("coinArcs", &EnvironmentBuilderServant::coinArcs);
  }

  /// Lays a block when the tracker has passed `lastSpawnX`, then ticks the special blocks.
  void Frame() override;

  /// Draws a block from the bag (refilling it from `blocks` when empty) and lays it at `position`.
  /// Returns the new block, or null when there was nothing to lay.
  SceneObject* SpawnTile(Vec2 position);
  /// Lays coins one unit apart over the last gap, rising from the last ground level toward
  /// `position`.y in an arc.
  void SpawnCoinCurve(Vec2 position);

 private:
  BlockSpawnInfo* Entry(const BlockPoolEntry& e);
  void Refill();
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
