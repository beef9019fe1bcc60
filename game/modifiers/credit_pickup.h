#pragma once
// A pickup that pays credits into the run.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/content.h"
#include "game/units/affinity.h"

namespace tc {

class Collider2D;

/// When a unit of `affinity`'s side touches it: adds `creditAmount` to the run's credits,
/// shows "+<amount>", spawns `effect` and removes itself. Needs the run master.
class CreditPickup : public Component {
  TC_COMPONENT(CreditPickup, Component)
  int creditAmount = 0;
  Affinity affinity = Affinity::Player;  // the side that may collect it
  Color messageColor = Color::White();
  AssetRef<ObjectTemplate> effect;  // optional

  template <class D>
  static void Describe(D& d) {
    d.Field("creditAmount", &CreditPickup::creditAmount);
    d.Field("affinity", &CreditPickup::affinity);
    d.Field("messageColor", &CreditPickup::messageColor);
    d.Field("effect", &CreditPickup::effect);
  }

  /// Collects for the unit of the entering collider's body.
  void TriggerEnter(Collider2D& other) override;
};

}  // namespace tc
