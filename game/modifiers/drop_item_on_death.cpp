#include "game/modifiers/drop_item_on_death.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/modifiers/unit_lookup.h"

namespace tc {

TC_REGISTER_COMPONENT(DropItemOnDeath);

void DropItemOnDeath::FirstFrame() {
  if (!target) target = NearestUnit(*this);
  if (!target) {
    Log::Warning("item drop not attached to basic unit");
    return;
  }
  target->OnDeath.Add(this, [this] { Death(); });
}

void DropItemOnDeath::Death() {
  if (delay > 0)
    Schedule("DropItemNow", delay);
  else
    DropItemNow();
}

Vec3 DropItemOnDeath::DropPosition() const {
  // A delayed drop may outlive a unit removed by someone else; it then drops where it is.
  Vec3 p = target ? target->object().position() : object().position();
  if (randomizePosition) {
    p.x += Random::Range(-randomPower, randomPower);
    p.y += Random::Range(-randomPower, randomPower);
  }
  return p;
}

void DropItemOnDeath::DropItemNow() {
  for (int pass = 0; pass < dropCount; ++pass) {
    if (allDrop) {
      for (const DropChances& entry : droppableItems) {
        const int r = Random::Range(0, 100);
        // The position is drawn for every entry, dropped or not, so the random sequence does
        // not depend on which entries drop.
        const Vec3 where = DropPosition();
        if (entry.chance > static_cast<float>(r) && entry.droppedItem) Instantiate(entry.droppedItem, where);
      }
      continue;
    }
    const int r = Random::Range(0, 100);
    float sum = 0;
    for (const DropChances& entry : droppableItems) {
      sum += entry.chance;
      if (sum > static_cast<float>(r)) {
        if (entry.droppedItem) Instantiate(entry.droppedItem, DropPosition());
        break;
      }
    }
  }
}

}  // namespace tc
