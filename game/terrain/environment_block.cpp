/*
 * Populates a terrain block once, on its first frame: every group in staticSpawns is handled by
 * itself, and each of its points gets its own draw from that group's templates.
 */
#include "game/terrain/environment_block.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"

namespace tc {

TC_REGISTER_COMPONENT(EnvironmentBlock);

void EnvironmentBlock::FirstFrame() {
  for (const BlockInfo& info : staticSpawns) {
    if (info.possibleSpawnedItems.empty()) {
      if (!info.spawnPositions.empty())
        Log::WarningOnce("terrain-block-empty:" + object().name,
                         "Terrain block " + object().name + " has spawn points but nothing to spawn on them");
      continue;
    }
    for (Vec2 local : info.spawnPositions) {
      // Draws are independent, so neighbouring points may get the same item; a template listed
      // twice among three entries has two chances in three.
      const auto& item = info.possibleSpawnedItems[static_cast<size_t>(
          Random::Range(0, static_cast<int>(info.possibleSpawnedItems.size())))];
      if (!item) continue;  // an empty choice leaves the point bare
      Instantiate(item, Vec3(object().TransformPoint(local)), 0, &object());
    }
  }
}

}  // namespace tc
