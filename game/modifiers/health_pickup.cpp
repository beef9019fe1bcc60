/*
 * Heals the first eligible unit whose collider enters, then shows the message and kills the
 * pickup's own unit; `used_` stops later entries.
 */
#include "game/modifiers/health_pickup.h"

#include "game/modifiers/pickup_common.h"
#include "game/modifiers/unit_lookup.h"

namespace tc {

TC_REGISTER_COMPONENT(HealthPickup);

void HealthPickup::TriggerEnter(Collider2D& other) {
  if (used_) return;
  UnitBase* collector = BodyUnit(other);
  if (!collector || collector->affinity != affinity || collector->isInvulnerable) return;
  used_ = true;
  float amount = healthAmount;
  if (restoreType == NumberType::Percentage) {
    // With `healthAmount` 25 and a collector maximum of 80, this heals 20 hit points.
    amount = collector->maxHp * healthAmount / 100;
    healthAmount = amount;
  }
  collector->GainHealth(amount);
  ShowCollected(*this, "+" + FormatAmount(amount) + " hp", messageColor, effect);
  UsePickupUnit(*this);
}

}  // namespace tc
