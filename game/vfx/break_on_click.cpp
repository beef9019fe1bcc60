/*
 * A press deals the unit one hit of its full, not current, hit points; without a unit on the same
 * object nothing happens.
 */
#include "game/vfx/break_on_click.h"

#include "engine/core/world.h"
#include "engine/ui/world_pointer.h"
#include "game/units/damage.h"

namespace tc {

TC_REGISTER_COMPONENT(BreakOnClick);

void BreakOnClick::Created() { world().System<WorldPointer>(); }

void BreakOnClick::PointerDown() {
  UnitBase* unit = GetComponent<UnitBase>();
  if (!unit) return;
  Damage hit(unit->maxHp);
  unit->TakeDamage(hit);
}

}  // namespace tc
