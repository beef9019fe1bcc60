#pragma once
// One size of the run hero: its scale, the camera's view of it, and what spawns at that size.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "game/spawning/enemy_data.h"

namespace tc {

/// A size step of `SizeUpgrader`; index 0 is the starting size.
struct SizeUpData {
  TC_RECORD(SizeUpData)
  float cameraSize = 7.5f;  // the camera's orthographic half-height, world units
  Vec3 cameraOffset;        // the camera follower's offset
  float scale = 1;          // the hero's uniform scale
  float maxSpeed = 8;       // the hero's top speed at this size, world units per second
  float lazerWidth = 0.3f;  // the hero's laser beam, world units
  float extraProjectileSize = 0;         // added to each axis of the hero's projectiles' scale
  float extraProjectileLaunchForce = 0;  // launch force added at this step (the steps add up)
  std::vector<EnemyData> enemySpawns;
  std::vector<EnemyData> buildingSpawns;

  template <class D>
  static void Describe(D& d) {
    d.Field("cameraSize", &SizeUpData::cameraSize);
    d.Field("cameraOffset", &SizeUpData::cameraOffset);
    d.Field("scale", &SizeUpData::scale);
    d.Field("maxSpeed", &SizeUpData::maxSpeed);
    d.Field("lazerWidth", &SizeUpData::lazerWidth);
    d.Field("extraProjectileSize", &SizeUpData::extraProjectileSize);
    d.Field("extraProjectileLaunchForce", &SizeUpData::extraProjectileLaunchForce);
    d.Field("enemySpawns", &SizeUpData::enemySpawns);
    d.Field("buildingSpawns", &SizeUpData::buildingSpawns);
  }
};

}  // namespace tc
