#pragma once
// The hurt look: a unit's drawing flashes a colour when it is hit.
#include <vector>

#include "engine/core/component.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/units/unit_base.h"

namespace tc {

/// Each hit of at least `minDamage` tints every sprite renderer under `art` toward `color` by
/// `strength`, held for the first part of `time` seconds of game time and then fading back, and
/// plays `burst` (sparks off the body). The renderers' own colours are read when a flash starts
/// and given back exactly when it ends.
class HurtFlash : public Component {
  TC_COMPONENT(HurtFlash, Component)
  Ref<UnitBase> unit;  // the nearest unit when empty
  Ref<SceneObject> art;  // the unit's object when empty
  Color color{1, 0.25f, 0.2f, 1};
  float strength = 0.65f;
  float time = 0.22f;
  float minDamage = 1;
  Ref<ParticleSystem> burst;

  template <class D>
  static void Describe(D& d) {
    d.Field("unit", &HurtFlash::unit);
    d.Field("art", &HurtFlash::art);
    d.Field("color", &HurtFlash::color);
    d.Field("strength", &HurtFlash::strength);
    d.Field("time", &HurtFlash::time);
    d.Field("minDamage", &HurtFlash::minDamage);
    d.Field("burst", &HurtFlash::burst);
  }

  void FirstFrame() override;
  void Frame() override;
  /// Share of the tint shown now, 0 to 1.
  float Level() const { return left_ > 0 && time > 0 ? left_ / time : 0; }

 private:
  void Hit(const Damage& damage);
  void Apply();
  struct Tinted {
    Ref<SpriteRenderer> renderer;
    Color own;
  };
  std::vector<Tinted> tinted_;
  float left_ = 0;  // seconds of flash left
};

}  // namespace tc
