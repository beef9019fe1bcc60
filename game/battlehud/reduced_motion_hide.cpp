#include "game/battlehud/reduced_motion_hide.h"

#include "engine/core/scene_object.h"
#include "engine/platform/player_settings.h"
#include "engine/render/renderer.h"

namespace tc {

TC_REGISTER_COMPONENT(ReducedMotionHide);

void ReducedMotionHide::Created() {
  // Only the drawing stops: the object still removes itself on its own timer.
  if (!PlayerSettings::Current().reducedMotion) return;
  for (Renderer* r : object().GetComponents<Renderer>()) r->SetEnabled(false);
}

}  // namespace tc
