#include "game/enemyai/enemy_brain_common.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/modes/game_master.h"

namespace tc {

UnitBase* RunHero() {
  GameMaster* master = GameMaster::instance.Get();
  return master ? master->playerCharacter.Get() : nullptr;
}

UnitBase* PlayerByName(const Component& brain) {
  SceneObject* player = brain.world().FindRoot("Player");
  return player ? player->GetComponent<UnitBase>() : nullptr;
}

bool BrainIdle(const UnitBase* target) {
  GameMaster* master = GameMaster::instance.Get();
  return (master && master->gamePaused) || !target;
}

float BrainDistance(const Component& brain, const UnitBase& target) {
  return Vec2::Distance(brain.object().position().xy(), target.object().position().xy());
}

void DisableOnDeath(Component& brain, UnitBase* user) {
  if (user) user->OnDeath.Add(brain, [&brain] { brain.SetEnabled(false); });
}

}  // namespace tc
