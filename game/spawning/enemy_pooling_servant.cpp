/*
 * Keeps a bag of template references in which a kind's share follows its amount. Spawning removes
 * a random entry and refills only once the bag is empty, so a kind whose time has passed can still
 * appear from entries already inside.
 */
#include "game/spawning/enemy_pooling_servant.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/content.h"
#include "game/modes/game_master.h"

namespace tc {

TC_REGISTER_COMPONENT(EnemyPoolingServant);

void EnemyPoolingServant::FirstFrame() { Refill(); }

void EnemyPoolingServant::Refill() {
  // Eligibility is judged on the run's clock; without a run master the clock reads 0.
  const float t = GameMaster::instance ? GameMaster::instance->gameTime : 0.0f;
  for (const EnemyData& e : enemies) {
    // Both ends are strict: with unlockTime 60 and lockTime 120, a refill at 60 or 120 skips the
    // kind, one at 61 adds it.
    if (!(t > e.unlockTime)) continue;
    if (!(t < e.lockTime || e.lockTime == 0)) continue;
    for (int i = 0; i < e.amount; ++i) spawningPool.push_back(e.obj);
  }
}

SceneObject* EnemyPoolingServant::SpawnEnemy(Vec2 location) {
  if (spawningPool.empty()) Refill();
  if (spawningPool.empty()) return nullptr;
  const int index = Random::Range(0, static_cast<int>(spawningPool.size()));
  // Copied because the erase below would invalidate a reference into the bag.
  AssetRef<ObjectTemplate> chosen = spawningPool[static_cast<size_t>(index)];
  spawningPool.erase(spawningPool.begin() + index);
  // The entry has already left the bag, so one without a template costs a single spawn and cannot
  // be drawn again before a refill.
  if (!chosen) {
    Log::WarningOnce("pool-missing:" + object().Path() + chosen.name(),
                     "EnemyPoolingServant on " + object().Path() + ": the pool entry '" + chosen.name() +
                         "' names no template; nothing is spawned for it");
    return nullptr;
  }
  return Instantiate(chosen, Vec3(location.x, location.y, 0), 0, enemyTransform.Get());
}

}  // namespace tc
