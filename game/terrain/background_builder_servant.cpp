/*
 * Extends the backdrop along x as the tracked object advances. One position, lastBackgroundPos, is
 * both the line the tracker has to cross and the spot where the next piece goes, so each piece
 * laid sets the trigger for the one after it.
 */
#include "game/terrain/background_builder_servant.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"

namespace tc {

TC_REGISTER_COMPONENT(BackgroundBuilderServant);

void BackgroundBuilderServant::Frame() {
  SceneObject* tracker = trackerPosition.Get();
  if (!tracker || tracker->position().x <= lastBackgroundPos) return;
  if (backgroundSize <= 0) {
    // Without a length every frame would stack another piece on the same spot.
    Log::ErrorOnce("background-size:" + object().Path(),
                   "Background builder " + object().Path() + " has no backgroundSize above 0");
    return;
  }
  SpawnBackground({lastBackgroundPos, backgroundYPos});
  // With a size of 20 and a position of 40, a tracker at 41 gets a piece at 40 and the next
  // trigger becomes 60.
  lastBackgroundPos += backgroundSize;
}

SceneObject* BackgroundBuilderServant::SpawnBackground(Vec2 position) {
  if (backgrounds.empty()) {
    Log::WarningOnce("background-none:" + object().Path(), "Background builder " + object().Path() + " has no backgrounds");
    return nullptr;
  }
  const auto& pick =
      backgrounds[static_cast<size_t>(Random::Range(0, static_cast<int>(backgrounds.size())))];
  return Instantiate(pick, Vec3(position.x, position.y, 0), 0, environmentTransform.Get());
}

}  // namespace tc
