#pragma once
// Small components of the Demo scene, which shows the loader, delayed calls and routines.
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/content.h"

namespace tc {

/// Places copies of a template in a row, one per repeating delayed call.
class DemoSpawner : public Component {
  TC_COMPONENT(DemoSpawner, Component)
  AssetRef<ObjectTemplate> prefab;
  int count = 3;
  float interval = 0.5f;  // seconds between copies
  float spacing = 2.0f;   // world units between copies
  int spawned = 0;

  template <class D>
  static void Describe(D& d) {
    d.Field("prefab", &DemoSpawner::prefab);
    d.Field("count", &DemoSpawner::count);
    d.Field("interval", &DemoSpawner::interval);
    d.Field("spacing", &DemoSpawner::spacing);
    d.Field("spawned", &DemoSpawner::spawned);
    d.Method("SpawnOne", &DemoSpawner::SpawnOne);
  }

  void FirstFrame() override;
  void SpawnOne();
};

/// Bobs its object up and down with a routine on game time, counting the bobs.
class DemoBobber : public Component {
  TC_COMPONENT(DemoBobber, Component)
  float height = 0.5f;  // world units
  float period = 1.0f;  // seconds per bob
  int bobs = 0;

  template <class D>
  static void Describe(D& d) {
    d.Field("height", &DemoBobber::height);
    d.Field("period", &DemoBobber::period);
    d.Field("bobs", &DemoBobber::bobs);
  }

  void FirstFrame() override;

 private:
  Routine Bob();
};

}  // namespace tc
