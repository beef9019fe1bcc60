/*
 * Builds the ground piece by piece as the tracked object moves along x, drawing blocks from a bag
 * without putting them back. Frame picks height and gap, lays the coins over the previous gap,
 * then the block, and only then moves the lastSpawn values on. SpawnTile updates blockSize and
 * yModifier, which Frame and SpawnCoinCurve read, so the order of these steps matters. Special
 * blocks enter the bag from Frame when their cool-down ends, regular ones when the bag is empty.
 */
#include "game/terrain/environment_builder_servant.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/terrain/environment_block.h"

namespace tc {

TC_REGISTER_COMPONENT(EnvironmentBuilderServant);

void EnvironmentBuilderServant::Frame() {
  SceneObject* tracker = trackerPosition.Get();
  if (tracker && tracker->position().x > lastSpawnX) {
    float level = minGround;
    if (randomHeights) level = Random::Range(minGround, maxGround);
    float gap = 0;
    // This gap follows the block about to be laid; the one before it is still in lastSpawnGap,
    // where the coin arc reads it.
    if (randomGaps) gap = Random::Range(minGap, maxGap);
    Vec2 at{lastSpawnX, level + yModifier};
    // The arc over the gap before this block ends where this block starts.
    if (coinArcs) SpawnCoinCurve(at);
    SpawnTile(at);
    lastSpawnGap = gap;
    // SpawnTile has just set blockSize to the new block's length: a block of 8 laid at 10 with a
    // gap of 2 puts the next start at 20.
    lastSpawnX = lastSpawnX + blockSize + gap;
    lastSpawnY = level;
  }
  float dt = Time::frameTime;
  for (size_t i = 0; i < specialBlocks.size(); ++i) {
    BlockSpawnInfo& s = specialBlocks[i];
    s.Tick(dt);
    // alreadySpawned keeps a ready block from adding its copies again every frame until a draw
    // resets it.
    if (s.canSpawn && !s.alreadySpawned) {
      for (int n = s.Copies(); n > 0; --n) spawningPool.push_back({true, static_cast<int>(i)});
      s.Consume();
    }
  }
}

BlockSpawnInfo* EnvironmentBuilderServant::Entry(const BlockPoolEntry& e) {
  auto& list = e.special ? specialBlocks : blocks;
  // The bag is a described field, so its indices can come from data and are checked before use.
  if (e.index < 0 || static_cast<size_t>(e.index) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(e.index)];
}

void EnvironmentBuilderServant::Refill() {
  for (size_t i = 0; i < blocks.size(); ++i)
    for (int n = blocks[i].Copies(); n > 0; --n) spawningPool.push_back({false, static_cast<int>(i)});
}

SceneObject* EnvironmentBuilderServant::SpawnTile(Vec2 position) {
  // A special copy alone in the bag is enough to put off the refill, and is then certain to be
  // drawn.
  if (spawningPool.empty()) Refill();
  if (spawningPool.empty()) {
    Log::ErrorOnce("terrain-empty-bag:" + object().Path(),
                   "Terrain builder " + object().Path() + " has no block to lay: every block's spawnAmount is 0");
    return nullptr;
  }
  size_t pick = static_cast<size_t>(Random::Range(0, static_cast<int>(spawningPool.size())));
  BlockPoolEntry drawn = spawningPool[pick];
  spawningPool.erase(spawningPool.begin() + static_cast<std::ptrdiff_t>(pick));
  BlockSpawnInfo* info = Entry(drawn);
  if (!info) {
    Log::Error("Terrain builder {}: the bag names {} block {}, which does not exist", object().Path(),
               drawn.special ? "special" : "regular", drawn.index);
    return nullptr;
  }
  info->Reset();
  SceneObject* block = nullptr;
  if (info->spawnedGround) {
    block = Instantiate(info->spawnedGround, Vec3(position.x, position.y, 0), 0, environmentTransform.Get());
  } else {
    Log::ErrorOnce("terrain-no-template:" + object().Path() + ":" + info->spawnedGround.name(),
                   "Terrain builder " + object().Path() + ": block template '" + info->spawnedGround.name() +
                       "' is missing");
  }
  const EnvironmentBlock* eb = block ? block->GetComponent<EnvironmentBlock>() : nullptr;
  if (eb && eb->length > 0) {
    blockSize = eb->length;
  } else {
    // A block must move the next one forward, or the builder would lay blocks on one spot forever.
    if (block)
      Log::ErrorOnce("terrain-no-length:" + block->name,
                     "Terrain block " + block->name + " has no EnvironmentBlock with a length above 0");
    blockSize = EnvironmentBlock{}.length;
  }
  // Added after the block is placed, so it lifts only later ones: with a level of 1 and a
  // yDifference of 2, this block lies at 1 and the next at 3.
  yModifier += info->yDifference;
  return block;
}

void EnvironmentBuilderServant::SpawnCoinCurve(Vec2 position) {
  float start = lastSpawnX - lastSpawnGap;
  // Only whole units count: a gap of 3.7 gets three coins, one below 1 gets none.
  int count = static_cast<int>(std::trunc(lastSpawnGap));
  if (count <= 0) return;
  if (!coin) {
    Log::WarningOnce("terrain-no-coin:" + object().Path(), "Terrain builder " + object().Path() + " has no coin template");
    return;
  }
  // The last block's far end stands at its level plus every slope laid up to now.
  float fromY = lastSpawnY + yModifier;
  for (int i = 0; i < count; ++i) {
    float f = static_cast<float>(i) / static_cast<float>(count);
    // A straight line between the two ground levels plus a peak: four coins sit 1.5, 2.5, 3.5 and
    // 2.5 units above that line.
    float y = fromY + (position.y - fromY) * f + (0.5f - 4.0f * std::fabs(0.5f - f)) + 3.0f;
    Instantiate(coin, Vec3(start + static_cast<float>(i), y, 0), 0, environmentTransform.Get());
  }
}

}  // namespace tc
