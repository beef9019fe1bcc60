#include "game/modifiers/add_resource_on_take_damage.h"

#include "game/units/damage.h"

namespace tc {

TC_REGISTER_COMPONENT(AddResourceOnTakeDamage);

void AddResourceOnTakeDamage::FirstFrame() {
  if (!owner) owner = GetComponent<UnitBase>();
  if (!owner) return;
  owner->OnTakeDamage.Add(this, [this](Damage& packet) {
    UnitEnergy* e = target.Get();
    UnitBase* o = owner.Get();
    // The raw damage against the current armour, whether or not the packet ignores armour.
    if (e && o) e->GainResource(resourceAmp * (packet.damage - o->armor));
  });
}

}  // namespace tc
