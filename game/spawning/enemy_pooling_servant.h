#pragma once
// What the run spawns: a bag of templates refilled by game time, drawn without replacement.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "game/spawning/enemy_data.h"

namespace tc {

/// The pool behind an `EnemySpawnerServant`. Each refill puts every kind that is eligible at the
/// run's current game time into the bag `amount` times; spawns draw from the bag at random.
class EnemyPoolingServant : public Component {
  TC_COMPONENT(EnemyPoolingServant, Component)
  /// The kinds and their time windows; size growth swaps the list, the bag keeps what it holds.
  std::vector<EnemyData> enemies;
  /// Parent of every created object (the scene's top when empty).
  Ref<SceneObject> enemyTransform;

  template <class D>
  static void Describe(D& d) {
    d.Field("enemies", &EnemyPoolingServant::enemies);
    d.Field("enemyTransform", &EnemyPoolingServant::enemyTransform);
    d.Field("spawningPool", &EnemyPoolingServant::spawningPool);
    d.Method("Refill", &EnemyPoolingServant::Refill);
  }

  /// Fills the first bag (at game time 0, so kinds unlocking at 0 join only at the next refill).
  void FirstFrame() override;

  /// Creates one object from the bag at `location`, unrotated; refills an empty bag first.
  /// Returns the object, or null when the bag stays empty.
  SceneObject* SpawnEnemy(Vec2 location);
  /// Appends every eligible kind to the bag.
  void Refill();
  /// Templates still in the bag.
  const std::vector<AssetRef<ObjectTemplate>>& bag() const { return spawningPool; }

 private:
  std::vector<AssetRef<ObjectTemplate>> spawningPool;
};

}  // namespace tc
