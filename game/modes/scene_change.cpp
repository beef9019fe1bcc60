#include "game/modes/scene_change.h"

#include "engine/core/time.h"
#include "engine/core/world.h"

namespace tc {

void ChangeScene(const std::string& sceneName) {
  // A paused or finished run froze time; the next scene starts at normal speed.
  Time::timeScale = 1;
  Scenes::Load(sceneName);
}

}  // namespace tc
