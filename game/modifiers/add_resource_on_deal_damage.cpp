/*
 * Turns melee damage reports into resource gains, with a listener on each owner that is set.
 */
#include "game/modifiers/add_resource_on_deal_damage.h"

namespace tc {

TC_REGISTER_COMPONENT(AddResourceOnDealDamage);

void AddResourceOnDealDamage::FirstFrame() {
  for (auto& o : owners)
    if (ActionMeleeAttack* action = o.Get())
      action->OnDamageDealt.Add(this, [this](float dealt) {
        // Target and factor are read at each report, so later changes to them count.
        if (UnitEnergy* e = target.Get()) e->GainResource(resourceAmp * dealt);
      });
}

}  // namespace tc
