// The "spawning" section of a headless run's summary: for every spawner, how often it created
// something, when, and the interval it has ramped down to.
#include <cmath>

#include "engine/core/summary.h"
#include "engine/core/world.h"
#include "game/spawning/enemy_spawner_servant.h"

namespace tc {
namespace {

Json SpawningSection(World& world) {
  auto spawners = world.FindAll<EnemySpawnerServant>();
  if (spawners.empty()) return nullptr;
  Json list = Json::array();
  for (EnemySpawnerServant* s : spawners) {
    Json times = Json::array();
    // Milliseconds are plenty to read a rate and keep the output stable.
    for (double t : s->spawnTimes()) times.push_back(std::round(t * 1000.0) / 1000.0);
    list.push_back({{"path", s->object().Path()},
                    {"spawns", s->spawnCount()},
                    {"alive", s->aliveCount()},
                    {"peakAlive", s->peakAlive()},
                    {"spawnRate", s->spawnRate},
                    {"times", times}});
  }
  return list;
}

[[maybe_unused]] const bool kSpawningSection = RunSummary::AddProvider("spawning", SpawningSection);

}  // namespace
}  // namespace tc
