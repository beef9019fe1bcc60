#include "game/units/damage_ledger.h"

#include "engine/core/scene_object.h"
#include "game/units/damage.h"

namespace tc {

TC_REGISTER_COMPONENT(DamageLedger);

void DamageLedger::FirstFrame() {
  if (!target) target = GetComponent<UnitBase>();
  UnitBase* unit = target.Get();
  if (!unit) return;
  // The packet comes first, then the hit points it took: the pair is one hit.
  unit->OnTakeDamage.Add(this, [this, unit](Damage& packet) {
    SceneObject* from = packet.DealtBy();
    lastSource = from ? from->name : "none";
    ++hitsBySource[lastSource];
    // Hit points are already lowered here; a heal in the same hit can still save the unit.
    killingHit_ = unit->hp <= 0;
  });
  unit->OnTakeDamageValue.Add(this, [this](float taken) { bySource[lastSource] += taken; });
  unit->OnHealValue.Add(this, [this](float) { killingHit_ = false; });
  unit->OnDeath.Add(this, [this] {
    // A death no hit dealt (the run given up) is not the doing of whatever hit last.
    if (endedBy.empty()) endedBy = killingHit_ ? lastSource : "none";
  });
  unit->OnRemove.Add(this, [this] {
    if (endedBy.empty()) endedBy = "removed";
  });
}

}  // namespace tc
