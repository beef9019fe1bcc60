/*
 * Works out once when fading must start, then advances scale and opacity by the frame time on
 * every frame.
 */
#include "game/modifiers/auto_expand.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace tc {

TC_REGISTER_COMPONENT(AutoExpand);

void AutoExpand::FirstFrame() {
  if (!spr) spr = GetComponent<SpriteRenderer>();
  // With autoDestroy 3 and alphaRate 2, delay becomes 3 - 1/2 = 2.5 seconds. Without a remover,
  // the delay from the data stands.
  if (!dest) dest = GetComponent<ObjectRemover>();
  // Without a fade rate the sprite never fades, whenever fading starts.
  if (dest && alphaRate > 0) delay = dest->autoDestroy - 1 / alphaRate;
}

void AutoExpand::Frame() {
  const float dt = Time::frameTime;
  delayCtr += dt;
  if (delayCtr > delay)
    if (SpriteRenderer* s = spr.Get()) s->SetAlpha(s->color.a - alphaRate * dt);
  Vec3 scale = object().localScale();
  if (expandX) scale.x += expandRate * dt;
  if (expandY) scale.y += expandRate * dt;
  scale.z = 1;
  object().SetLocalScale(scale);
}

}  // namespace tc
