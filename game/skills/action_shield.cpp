/*
 * Grows a shield and later shrinks it through one coroutine, Scale. The handle scaling_ is shared,
 * so Execute and Deactivate stop the running one before starting their own and two never set the
 * scale in turns.
 */
#include "game/skills/action_shield.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace tc {

TC_REGISTER_COMPONENT(ActionShield);

void ActionShield::Execute() {
  // A shrink still under way gives way to the new growth.
  StopRoutine(scaling_);
  if (SceneObject* s = shield.Get()) s->SetActive(true);
  scaling_ = StartRoutine(Scale(initialScale, activeScale, false));
  if (ParticleSystem* p = activationEffect.Get()) p->Play();
  if (AudioSource* player = soundPlayer.Get(); player && activationSound) player->PlayOneShot(activationSound);
  Schedule("Deactivate", duration);
  Complete();
}

void ActionShield::Deactivate() {
  StopRoutine(scaling_);
  scaling_ = StartRoutine(Scale(activeScale, initialScale, true));
}

Routine ActionShield::Scale(Vec3 from, Vec3 to, bool hideAtEnd) {
  float t = 0;
  while (t < scaleDuration) {
    t += kScaleStep;
    // The last step can overshoot: with a scaleDuration of 0.05, t ends at 0.06 and the clamp
    // holds f at 1.
    const float f = std::clamp(t / scaleDuration, 0.0f, 1.0f);
    if (SceneObject* s = shield.Get()) s->SetLocalScale(from + (to - from) * f);
    co_await Seconds(kScaleStep);
  }
  if (hideAtEnd)
    if (SceneObject* s = shield.Get()) s->SetActive(false);
}

}  // namespace tc
