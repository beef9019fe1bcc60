/*
 * Adds real frame time to the caller's `seen`, so a caller must call every frame and keep a
 * separate counter per wait.
 */
#include "game/autopilot/button_watch.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"

namespace tc {

bool ButtonShownFor(Button* button, float delay, float& seen) {
  if (!button || !button->object().activeInHierarchy() || !button->IsInteractable()) {
    seen = 0;
    return false;
  }
  seen += Time::realFrameTime;
  if (seen < delay) return false;
  seen = 0;
  return true;
}

}  // namespace tc
