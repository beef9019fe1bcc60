#pragma once
// A pickup unit that heals whoever collects it.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/content.h"
#include "game/units/affinity.h"
#include "game/units/number_type.h"

namespace tc {

class Collider2D;

/// When a unit of `affinity`'s side that is not invulnerable touches it: heals `healthAmount`
/// hit points (or that percent of the collector's maximum), shows "+<amount> hp", spawns
/// `effect` and kills its own unit, so its death modifiers remove it. Used up after one use.
class HealthPickup : public Component {
  TC_COMPONENT(HealthPickup, Component)
  float healthAmount = 0;
  NumberType restoreType = NumberType::Numeric;
  Affinity affinity = Affinity::Player;
  Color messageColor = Color::White();
  AssetRef<ObjectTemplate> effect;  // optional

  template <class D>
  static void Describe(D& d) {
    d.Field("healthAmount", &HealthPickup::healthAmount);
    d.Field("restoreType", &HealthPickup::restoreType);
    d.Field("affinity", &HealthPickup::affinity);
    d.Field("messageColor", &HealthPickup::messageColor);
    d.Field("effect", &HealthPickup::effect);
  }

  /// Collects for the unit of the entering collider's body.
  void TriggerEnter(Collider2D& other) override;

 private:
  bool used_ = false;
};

}  // namespace tc
