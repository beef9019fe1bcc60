#pragma once
// A coin of the terrain's coin arcs: credits for the hero, nothing for anyone else.
#include "engine/core/component.h"
#include "engine/data/content.h"
#include "game/units/affinity.h"

namespace tc {

class Collider2D;

/// When a unit of `targetAffinity`'s side touches it: spawns `effect`, adds `amount` to the
/// run's credits and kills the coin's own unit (its death modifiers remove it). No message.
class Coin : public Component {
  TC_COMPONENT(Coin, Component)
  int amount = 0;  // credits
  AssetRef<ObjectTemplate> effect;
  Affinity targetAffinity = Affinity::Player;

  template <class D>
  static void Describe(D& d) {
    d.Field("amount", &Coin::amount);
    d.Field("effect", &Coin::effect);
    d.Field("targetAffinity", &Coin::targetAffinity);
  }

  /// Collects for the unit of the entering collider's body.
  void TriggerEnter(Collider2D& other) override;
};

}  // namespace tc
