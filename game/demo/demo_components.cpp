/*
 * Starts two timed behaviours on the first frame: a repeating call that spawns copies, and an
 * endless routine that bobs an object.
 */
#include "game/demo/demo_components.h"

#include "engine/core/scene_object.h"

namespace tc {

TC_REGISTER_COMPONENT(DemoSpawner);
TC_REGISTER_COMPONENT(DemoBobber);

void DemoSpawner::FirstFrame() { ScheduleRepeating("SpawnOne", interval, interval); }

void DemoSpawner::SpawnOne() {
  // With count 3, the fourth call spawns nothing and ends the repetition.
  if (spawned >= count) {
    CancelScheduled("SpawnOne");
    return;
  }
  Vec3 at = object().position() + Vec3{spacing * static_cast<float>(spawned), 0, 0};
  if (SceneObject* o = Instantiate(prefab, at, 0, &object())) o->name = "Copy" + std::to_string(spawned);
  ++spawned;
}

void DemoBobber::FirstFrame() { StartRoutine(Bob()); }

Routine DemoBobber::Bob() {
  // Read once, so offsets do not add up from bob to bob.
  Vec3 base = object().localPosition();
  for (;;) {
    object().SetLocalPosition(base + Vec3{0, height, 0});
    co_await Seconds(period / 2);
    object().SetLocalPosition(base);
    co_await Seconds(period / 2);
    ++bobs;
  }
}

}  // namespace tc
