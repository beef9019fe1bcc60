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
  unit->OnTakeDamage.Add(this, [this](Damage& packet) {
    SceneObject* source = packet.source.Get();
    lastSource = source ? source->name : "none";
    ++hitsBySource[lastSource];
  });
  unit->OnTakeDamageValue.Add(this, [this](float taken) { bySource[lastSource] += taken; });
  unit->OnDeath.Add(this, [this] {
    if (endedBy.empty()) endedBy = lastSource.empty() ? "none" : lastSource;
  });
  unit->OnRemove.Add(this, [this] {
    if (endedBy.empty()) endedBy = "removed";
  });
}

}  // namespace tc
