#include "game/spawning/enemy_spawner_servant.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "game/units/ground_probe.h"
#include "game/units/unit_base.h"

namespace tc {

TC_REGISTER_COMPONENT(EnemySpawnerServant);

namespace {

uint32_t Layers(std::initializer_list<const char*> names) {
  const ProjectSettings& s = ProjectSettings::Current();
  uint32_t mask = 0;
  for (const char* n : names)
    if (int i = s.LayerIndex(n); i >= 0) mask |= 1u << i;
  return mask;
}

// The ground's top under `x`, searched from `top` down.
bool GroundUnder(float x, float top, float depth, float& groundY) { return GroundBelow({x, top}, depth, groundY); }

// Anything solid that stands or walks: a unit, a building, a crate.
bool Occupied(Vec2 feet, float clearance) {
  if (clearance <= 0) return false;
  static thread_local std::vector<Collider2D*> found;
  found.clear();
  // Two circles, at the feet and a body higher, cover a standing thing of about its width.
  for (float up : {clearance, clearance * 2.2f}) {
    Physics2D::OverlapCircle(feet + Vec2{0, up}, clearance, Layers({"Enemy", "Player", "Debris"}), found);
    for (Collider2D* c : found)
      if (!c->isTrigger) return true;
    found.clear();
  }
  return false;
}

}  // namespace

void EnemySpawnerServant::Frame() {
  CountAlive();
  spawnTime += Time::frameTime;
  if (spawnTime > spawnRate) {
    // A crowd already at its limit gets no one new; the interval starts over all the same.
    if (maxAlive <= 0 || aliveCount_ < maxAlive) SpawnAtRandomPoint();
    spawnTime = 0;
  }
  if (rampingSpawn) {
    if (spawnRate > minSpawnRate) rateRampCtr += Time::frameTime;
    // Not clamped: the last step may take the interval below the minimum, where it stays.
    if (rateRampCtr >= rampUpInterval) {
      rateRampCtr = 0;
      spawnRate -= rampUpAmount;
    }
  }
}

void EnemySpawnerServant::CountAlive() {
  float behind = -1e30f;
  if (forgetBehind > 0)
    if (Camera* cam = Camera::Main(world())) {
      const ProjectSettings& s = ProjectSettings::Current();
      Vec2 lo, hi;
      cam->ViewBounds(s.logicalWidth, s.logicalHeight, lo, hi);
      behind = lo.x - forgetBehind;
    }
  int alive = 0;
  std::erase_if(spawned_, [&](const Ref<SceneObject>& ref) {
    SceneObject* o = ref.Get();
    if (!o || o->IsMarkedForDestroy()) return true;
    UnitBase* unit = o->GetComponent<UnitBase>();
    if (unit && unit->isDead) return true;
    if (o->position().x < behind) {
      // Out of sight and out of the run: cleared as the remover behind the view would.
      if (unit) unit->Remove();
      else world().Destroy(o);
      return true;
    }
    ++alive;
    return false;
  });
  aliveCount_ = alive;
  peakAlive_ = std::max(peakAlive_, alive);
}

bool EnemySpawnerServant::PlaceSpawn(Vec2 point, Vec2& at) const {
  Vec2 spot = point;
  Camera* cam = viewMargin >= 0 ? Camera::Main(world()) : nullptr;
  Vec2 lo, hi;
  if (cam) {
    const ProjectSettings& s = ProjectSettings::Current();
    cam->ViewBounds(s.logicalWidth, s.logicalHeight, lo, hi);
    spot.x = std::max(spot.x, hi.x + viewMargin + clearance);
  }
  // A pit or a crowd at the spot: look a little further ahead, as far as the built ground goes.
  const float step = std::max(1.0f, clearance);
  if (FindSpot(spot, step, at)) return true;
  // Nothing ahead: come in from behind the view instead, where the hero's own ground is.
  if (fallBackBehind && cam) return FindSpot({lo.x - viewMargin - clearance, point.y}, -step, at);
  return false;
}

bool EnemySpawnerServant::FindSpot(Vec2 spot, float step, Vec2& at) const {
  constexpr int kTries = 10;
  for (int i = 0; i < kTries; ++i, spot.x += step) {
    Vec2 feet = spot;
    if (placeOnGround) {
      constexpr float kAbove = 12, kDepth = 30;  // world units searched above and below the point
      float groundY = 0;
      if (!GroundUnder(spot.x, spot.y + kAbove, kDepth, groundY)) continue;
      // The ground must hold the whole width, not just the middle, or the spawn tips into a pit.
      float leftY = 0, rightY = 0;
      if (clearance > 0 && (!GroundUnder(spot.x - clearance, spot.y + kAbove, kDepth, leftY) ||
                            !GroundUnder(spot.x + clearance, spot.y + kAbove, kDepth, rightY)))
        continue;
      constexpr float kLift = 0.05f;  // settles onto the ground instead of starting in it
      feet = {spot.x, groundY + kLift};
    }
    if (Occupied(feet, clearance)) continue;
    at = feet;
    return true;
  }
  return false;
}

void EnemySpawnerServant::SpawnAtRandomPoint() {
  if (spawnLocations.empty()) {
    Log::WarningOnce("spawner-points:" + object().Path(),
                     "EnemySpawnerServant on " + object().Path() + " has no spawn locations; nothing is spawned");
    return;
  }
  if (!spawnPool) {
    Log::WarningOnce("spawner-pool:" + object().Path(),
                     "EnemySpawnerServant on " + object().Path() + " has no spawn pool; nothing is spawned");
    return;
  }
  const int index = Random::Range(0, static_cast<int>(spawnLocations.size()));
  SceneObject* point = spawnLocations[static_cast<size_t>(index)].Get();
  if (!point) return;
  Vec2 at;
  if (!PlaceSpawn(point->position().xy(), at)) return;
  if (SceneObject* o = spawnPool->SpawnEnemy(at)) {
    ++spawnCount_;
    spawned_.emplace_back(o);
    ++aliveCount_;
    peakAlive_ = std::max(peakAlive_, aliveCount_);
    if (spawnTimes_.size() < kMaxRecordedSpawns) spawnTimes_.push_back(Time::time);
  }
}

}  // namespace tc
