#include "game/vfx/hurt_flash.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/units/damage.h"

namespace tc {

TC_REGISTER_COMPONENT(HurtFlash);

void HurtFlash::FirstFrame() {
  if (!unit) unit = GetComponentInParent<UnitBase>();
  if (!art && unit) art = &unit->object();
  if (UnitBase* u = unit.Get()) u->OnTakeDamage.Add(this, [this](Damage& d) { Hit(d); });
}

void HurtFlash::Hit(const Damage& damage) {
  if (damage.damage < minDamage || time <= 0) return;
  SceneObject* a = art.Get();
  if (!a) return;
  if (left_ <= 0) {
    // Read the colours afresh each flash: pieces dressed or swapped since keep their own.
    tinted_.clear();
    std::vector<SpriteRenderer*> found;
    a->GetComponentsInChildren<SpriteRenderer>(found);
    for (SpriteRenderer* r : found) tinted_.push_back({r, r->color});
  }
  left_ = time;
  Apply();
  if (ParticleSystem* p = burst.Get()) p->Play();
}

void HurtFlash::Frame() {
  if (left_ <= 0) return;
  left_ = std::max(0.0f, left_ - Time::frameTime);
  Apply();
  if (left_ <= 0) tinted_.clear();
}

void HurtFlash::Apply() {
  // Full for the first 40 % of the flash, so a hit reads at a glance, then fading.
  const float k = std::clamp(strength, 0.0f, 1.0f) * std::min(1.0f, Level() / 0.6f);
  for (const Tinted& t : tinted_) {
    SpriteRenderer* r = t.renderer.Get();
    if (!r) continue;
    Color c = t.own;
    c.r += (color.r - c.r) * k;
    c.g += (color.g - c.g) * k;
    c.b += (color.b - c.b) * k;
    r->color = c;
  }
}

}  // namespace tc
