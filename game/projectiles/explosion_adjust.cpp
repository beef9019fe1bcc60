/*
 * Scales an explosion effect to a blast radius: the ring through its described maxSize field, the
 * sparks directly, each skipped when its reference is empty.
 */
#include "game/projectiles/explosion_adjust.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/serialize.h"

namespace tc {

TC_REGISTER_COMPONENT(ExplosionAdjust);

void ExplosionAdjust::Adjust(float radius) {
  if (Component* ring = shockwave.Get()) {
    // Set through its description, so the ring effect's class stays its own business.
    if (const FieldInfo* f = ring->Type().FindField("maxSize")) {
      LoadContext ctx("ExplosionAdjust on " + object().Path());
      // The cast to void* yields the start of the complete object, which may differ from the
      // address of its Component base.
      f->load(dynamic_cast<void*>(ring), Json(radius), ctx);
    } else {
      Log::WarningOnce("explosion-ring:" + ring->Type().name,
                       "ExplosionAdjust: " + ring->Type().name + " has no maxSize field to size");
    }
  }
  // A radius of 4 gives sparks of 1 second.
  if (ParticleSystem* p = sparks.Get()) p->startLifetime = radius * kSparkSecondsPerUnit;
}

}  // namespace tc
