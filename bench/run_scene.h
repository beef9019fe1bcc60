#pragma once
// The run scene for benchmarks: the real "Endless" scene loaded headless as the game does it,
// optionally topped up to a number of live units with enemies and buildings from their
// templates, spread over the ground ahead of the hero, and kept there between frames while the
// run's own spawners stand still.
#include <cmath>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/run.h"
#include "engine/core/project_settings.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/services.h"
#include "engine/platform/settings_store.h"
#include "game/spawning/enemy_spawner_servant.h"
#include "game/terrain/environment_builder_servant.h"
#include "game/units/unit_base.h"
#include "game/units/unit_roster.h"

namespace tc::bench {

// The enemy kinds in roughly the shares the run's pool draws them, with a building in every fourth place.
inline const char* const kEnemies[] = {"enemies/guard",   "enemies/soldier", "enemies/guard",
                                       "enemies/canister", "enemies/soldier", "enemies/brute",
                                       "enemies/guard",   "enemies/mech",    "enemies/rival_rex"};
inline const char* const kBuildings[] = {"buildings/hut",       "buildings/house",     "buildings/watchtower",
                                         "buildings/fuel_tank", "buildings/apartment", "buildings/office_tower"};

inline constexpr int kLayoutFrames = 30;  // the terrain builder lays a block a frame until the view is covered

inline int LiveUnits(World& world) {
  int n = 0;
  for (const UnitBase* u : world.System<UnitRoster>().units())
    if (!u->isDead && !u->IsMarkedForDestroy() && u->object().activeInHierarchy()) ++n;
  return n;
}

/// The "Endless" scene in a headless world with the given launch options. With `liveUnits` > 0
/// the run's spawners are stopped and Replenish keeps that many units alive.
class RunScene {
 public:
  RunScene(const Options& options, int liveUnits)
      : liveUnits_(liveUnits) {
    Random::Seed(1);
    Time::Reset();
    Services::SetSettings(&store_);
    world = std::make_unique<World>();
    world->headless = true;
    PrepareWorld(*world, options);
    if (!world->LoadSceneNow("Endless")) {
      error = "cannot load the Endless scene";
      return;
    }
    if (liveUnits_ > 0)
      for (EnemySpawnerServant* s : world->FindAll<EnemySpawnerServant>()) s->SetEnabled(false);
    SceneObject* heroObject = world->FindRoot("Player");
    hero_ = heroObject ? heroObject->GetComponent<UnitBase>() : nullptr;
    if (!hero_) {
      error = "the Endless scene has no /Player unit";
      return;
    }
    for (int i = 0; i < kLayoutFrames; ++i) world->RunFrame(Time::kHeadlessFrameTime);
    startX_ = heroObject->position().x + 3;
    endX_ = startX_ + 27;
    if (auto* builder = world->FindFirst<EnvironmentBuilderServant>()) endX_ = builder->lastSpawnX - 1;
    Replenish();
  }
  ~RunScene() {
    world.reset();
    Services::SetSettings(nullptr);
  }
  RunScene(const RunScene&) = delete;
  RunScene& operator=(const RunScene&) = delete;

  /// Runs `frames` frames at the headless frame time, replenishing after each; stops on an error.
  void Run(int frames) {
    for (int i = 0; i < frames && error.empty(); ++i) {
      world->RunFrame(Time::kHeadlessFrameTime);
      Replenish();
    }
  }

  /// Between frames: heals the hero, who takes every hit as usual but must outlive the window
  /// (a game over would stop the fight), and with a unit count set brings the live units back
  /// to it with enemies and buildings (units walk into pits, crates break, coins are taken),
  /// each on the ground straight below a place between the hero and the end of the laid
  /// terrain; places step on by the golden ratio so they stay spread.
  void Replenish() {
    if (UnitBase* u = hero_.Get(); u && !u->isDead) u->hp = u->maxHp;
    else error = "the hero died";
    if (liveUnits_ <= 0) return;
    const int need = liveUnits_ - LiveUnits(*world);
    if (need <= 0) return;
    const uint32_t ground = 1u << ProjectSettings::Current().LayerIndex("Ground");
    SceneObject* enemies = world->FindRoot("Enemies");
    SceneObject* buildings = world->FindRoot("Buildings");
    for (int i = 0; i < need; ++i, ++spawned_) {
      const bool building = spawned_ % 4 == 3;
      const char* name = building ? kBuildings[(spawned_ / 4) % 6] : kEnemies[(spawned_ - spawned_ / 4) % 9];
      auto* tmpl = Assets::Find<ObjectTemplate>(name);
      if (!tmpl) {
        error = std::string("no template ") + name;
        return;
      }
      const double golden = 0.6180339887498949;
      float x = startX_ + (endX_ - startX_) * static_cast<float>(std::fmod((spawned_ + 0.5) * golden, 1.0));
      RaycastHit2D hit;
      for (int tries = 0; tries < 100 && !hit; ++tries, x += 0.5f) {
        if (x > endX_) x = startX_;
        hit = Physics2D::Raycast({x, 30}, {0, -1}, 60, ground);
      }
      if (!hit) {
        error = "no ground ahead of the hero";
        return;
      }
      Instantiate(*tmpl, {hit.point.x, hit.point.y + 0.05f, 0}, 0, building ? buildings : enemies);
    }
  }

  int spawned() const { return spawned_; }

  std::unique_ptr<World> world;
  std::string error;

 private:
  MemorySettingsStore store_;
  int liveUnits_ = 0;
  Ref<UnitBase> hero_;
  float startX_ = 0, endX_ = 0;
  int spawned_ = 0;
};

}  // namespace tc::bench
