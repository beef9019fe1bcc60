/*
 * Works out the frame's share of the regeneration and hands it to the pool's GainResource; no cap
 * is applied here.
 */
#include "game/units/resource_regeneration.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/units/unit_energy.h"

namespace tc {

TC_REGISTER_COMPONENT(ResourceRegeneration);

void ResourceRegeneration::FirstFrame() {
  if (!target) target = GetComponent<UnitEnergy>();
  if (!target) Log::Warning("Regenerator not attached to resource!");
}

void ResourceRegeneration::Frame() {
  UnitEnergy* pool = target.Get();
  if (!pool) return;
  const float dt = Time::DeltaTime();
  // With maxAmount 50, 10 percent over 0.1 s gives 0.5.
  if (regenType == NumberType::Percentage) pool->GainResource(regenRate / 100.0f * pool->maxAmount * dt);
  else pool->GainResource(regenRate * dt);
}

}  // namespace tc
