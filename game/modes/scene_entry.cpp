/*
 * Switches a menu object off at creation unless an installed check confirms its scene; with no
 * check installed it is hidden too.
 */
#include "game/modes/scene_entry.h"

#include "engine/core/scene_object.h"
#include "game/modes/scene_change_sentinel.h"

namespace tc {

TC_REGISTER_COMPONENT(SceneEntry);

void SceneEntry::Created() {
  auto& exists = SceneChangeSentinel::SceneExists();
  if (!exists || !exists(sceneName)) object().SetActive(false);
}

}  // namespace tc
