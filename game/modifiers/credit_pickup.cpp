#include "game/modifiers/credit_pickup.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/modes/game_master.h"
#include "game/modifiers/pickup_common.h"
#include "game/modifiers/unit_lookup.h"

namespace tc {

TC_REGISTER_COMPONENT(CreditPickup);

void CreditPickup::TriggerEnter(Collider2D& other) {
  // A collector with several colliders touches several times in one step; it pays once.
  if (object().IsMarkedForDestroy()) return;
  UnitBase* collector = BodyUnit(other);
  if (!collector || collector->affinity != affinity) return;
  GameMaster* master = GameMaster::instance.Get();
  if (!master) return;
  master->AddCredits(creditAmount);
  ShowCollected(*this, "+" + std::to_string(creditAmount), messageColor, effect);
  world().Destroy(&object());
}

}  // namespace tc
