#pragma once
// A pickup unit that refills a named resource such as energy.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/content.h"
#include "game/units/affinity.h"

namespace tc {

class Collider2D;

/// When a unit of `affinity`'s side with at least one resource pool touches it: every pool
/// named `resourceName` gains `resourceAmount`, "+<amount>" is shown, `effect` spawns and its
/// own unit dies. Invulnerability does not matter. Used up after one use.
class ResourcePickup : public Component {
  TC_COMPONENT(ResourcePickup, Component)
  float resourceAmount = 0;
  std::string resourceName;  // matched against UnitEnergy.energyName
  Affinity affinity = Affinity::Player;
  Color messageColor = Color::White();
  AssetRef<ObjectTemplate> effect;  // optional

  template <class D>
  static void Describe(D& d) {
    d.Field("resourceAmount", &ResourcePickup::resourceAmount);
    d.Field("resourceName", &ResourcePickup::resourceName);
    d.Field("affinity", &ResourcePickup::affinity);
    d.Field("messageColor", &ResourcePickup::messageColor);
    d.Field("effect", &ResourcePickup::effect);
  }

  /// Collects for the unit of the entering collider's body.
  void TriggerEnter(Collider2D& other) override;

 private:
  bool used_ = false;
};

}  // namespace tc
