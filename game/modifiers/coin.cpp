#include "game/modifiers/coin.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/modes/game_master.h"
#include "game/modifiers/pickup_common.h"
#include "game/modifiers/unit_lookup.h"

namespace tc {

TC_REGISTER_COMPONENT(Coin);

void Coin::TriggerEnter(Collider2D& other) {
  // A dead coin is on its way out; touching it again pays nothing.
  UnitBase* own = GetComponent<UnitBase>();
  if ((own && own->isDead) || object().IsMarkedForDestroy()) return;
  UnitBase* collector = BodyUnit(other);
  if (!collector || collector->affinity != targetAffinity) return;
  GameMaster* master = GameMaster::instance.Get();
  if (!master) return;
  if (effect) Instantiate(effect, object().position());
  master->credits += amount;
  // A coin made without a unit still goes, so it cannot pay twice.
  if (own)
    own->Die();
  else
    world().Destroy(&object());
}

}  // namespace tc
