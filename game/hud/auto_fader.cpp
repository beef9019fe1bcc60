#include "game/hud/auto_fader.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace tc {

TC_REGISTER_COMPONENT(AutoFader);

void AutoFader::FirstFrame() {
  if (!grp) grp = GetComponent<UIGroup>();
  if (!grp) {
    Log::Error("AutoFader on {} has no interface group to fade", object().Path());
    return;
  }
  StartRoutine(FadeOut());
}

Routine AutoFader::FadeOut() {
  if (waitTime > 0) co_await RealSeconds(waitTime);
  // A fade of no length (or a negative one) goes straight to the end.
  if (dissapearTime > 0) {
    const float increment = kStepSeconds / dissapearTime;
    for (float t = 0; t < 1; t += increment) {
      if (UIGroup* g = grp.Get()) g->SetAlpha(1 - t);
      co_await RealSeconds(kStepSeconds);
    }
  }
  if (UIGroup* g = grp.Get()) g->SetAlpha(0);
}

}  // namespace tc
