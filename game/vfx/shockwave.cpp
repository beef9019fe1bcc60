/*
 * Grows an object's scale from zero while lowering its sprite's alpha at a matching rate.
 */
#include "game/vfx/shockwave.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace tc {

TC_REGISTER_COMPONENT(Shockwave);

void Shockwave::FirstFrame() {
  object().SetLocalScale({0, 0, 0});
  spr = GetComponent<SpriteRenderer>();
  if (SpriteRenderer* s = spr.Get()) s->SetAlpha(1);
}

void Shockwave::Frame() {
  Vec3 scale = object().localScale();
  if (scale.x >= maxSize) return;
  const float dt = Time::frameTime;
  scale.x += enlargeSpeed * dt;
  scale.y += enlargeSpeed * dt;
  scale.z = 0;
  object().SetLocalScale(scale);
  // With the defaults, alpha falls by 0.1 / 3, about 0.033 per second, and reaches 0 after 30
  // seconds.
  if (SpriteRenderer* s = spr.Get(); s && maxSize > 0) s->SetAlpha(s->color.a - enlargeSpeed / maxSize * dt);
}

}  // namespace tc
