/*
 * Adds a time-scaled gain to the target's hit points, caps them at the maximum, then raises the
 * gain as it was before the cap.
 */
#include "game/units/health_regen.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/units/unit_base.h"

namespace tc {

TC_REGISTER_COMPONENT(HealthRegen);

void HealthRegen::FirstFrame() {
  if (!target) target = GetComponent<UnitBase>();
  if (!target) Log::Warning("Regenerator not attached to unit!");
}

void HealthRegen::Frame() {
  UnitBase* unit = target.Get();
  if (!unit) return;
  const float dt = Time::DeltaTime();
  // With maxHp 200, 5 percent over 0.02 s gives 0.2.
  const float gain = regenType == NumberType::Percentage ? regenRate / 100.0f * unit->maxHp * dt : regenRate * dt;
  unit->hp += gain;
  if (unit->hp > unit->maxHp) unit->hp = unit->maxHp;
  unit->OnHealValue.Raise(gain);
}

}  // namespace tc
