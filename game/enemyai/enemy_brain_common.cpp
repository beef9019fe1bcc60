#include "game/enemyai/enemy_brain_common.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody2d.h"
#include "game/modes/game_master.h"
#include "game/units/ground_probe.h"
#include "game/units/movement.h"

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

void WalkOverGaps(Component& brain, Movement& move, bool forward, GapCrossing& gaps) {
  gaps.sinceHop += Time::frameTime;
  const auto walk = [&] {
    if (forward) move.Forward();
    else move.Reverse();
  };
  if (!gaps.enabled) return walk();
  // The way the walk goes in the world: along moveDir when walking forward while facing right.
  const float dir = forward == move.isFacingRight ? 1.0f : -1.0f;
  const Vec2 feet = brain.object().position().xy();
  constexpr float kAbove = 0.5f, kDown = 1.5f;  // world units: a step down that is no hole
  float y = 0;
  if (GroundBelow({feet.x + dir * gaps.edgeLook, feet.y + kAbove}, kDown + kAbove, y)) return walk();
  // An edge ahead. Ground under the feet and ground beyond within reach: jump across.
  float under = 0;
  const bool standing = GroundBelow({feet.x, feet.y + kAbove}, kAbove + 0.6f, under);
  constexpr float kStep = 0.5f;
  for (float d = gaps.edgeLook + kStep; d <= gaps.edgeLook + gaps.maxGap; d += kStep) {
    if (!GroundBelow({feet.x + dir * d, feet.y + 3}, 3 + kDown, y)) continue;
    if (standing && gaps.sinceHop >= gaps.hopCooldown)
      if (Rigidbody2D* body = brain.object().GetComponentInParent<Rigidbody2D>()) {
        body->SetVelocity({dir * gaps.hop.x, gaps.hop.y});
        gaps.sinceHop = 0;
        walk();
      }
    return;
  }
  // Too wide, or nothing beyond in sight: it waits at the edge.
}

}  // namespace tc
