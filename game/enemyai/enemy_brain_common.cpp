#include "game/enemyai/enemy_brain_common.h"

#include <bit>
#include <cmath>

#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/modes/game_master.h"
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

namespace {

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// The probes of a look from `feet` along `dir`, or the last look's when nothing they depend
// on has changed.
const GapLook& LookAhead(GapCrossing& gaps, Vec2 feet, float dir) {
  GapLook& look = gaps.look;
  if (!look.groundMaskFound) {
    look.groundMask = GroundProbeMask();
    look.groundMaskFound = true;
  }
  const uint32_t mask = look.groundMask;
  const bool triggers = ProjectSettings::Current().queriesHitTriggers;
  constexpr float kAbove = 0.5f, kDown = 1.5f;  // world units: a step down that is no hole
  constexpr float kBeyondAbove = 3;             // the looks past an edge start this high
  // Every probe's ray stays within this box (with room to spare for rounding).
  constexpr float kMargin = 0.25f;
  const float nearX = feet.x, farX = feet.x + dir * (gaps.edgeLook + gaps.maxGap), edgeX = feet.x + dir * gaps.edgeLook;
  const Vec2 lower{std::fmin(nearX, std::fmin(farX, edgeX)) - kMargin, feet.y + kAbove - (kDown + kAbove) - kMargin};
  const Vec2 upper{std::fmax(nearX, std::fmax(farX, edgeX)) + kMargin, feet.y + kBeyondAbove + kMargin};
  const uint64_t stamp = Physics2D::StaticQueryStamp(mask, lower, upper);
  if (stamp != 0 && look.stamp == stamp && look.mask == mask && look.triggers == triggers &&
      look.feetX == Bits(feet.x) && look.feetY == Bits(feet.y) && look.dir == Bits(dir) &&
      look.edgeLook == Bits(gaps.edgeLook) && look.maxGap == Bits(gaps.maxGap) && look.met.Holds())
    return look;
  look.met.Clear();
  GroundProbeWitness* met = &look.met;
  float y = 0;
  look.ahead = GroundBelow({feet.x + dir * gaps.edgeLook, feet.y + kAbove}, kDown + kAbove, mask, y, met);
  look.standing = false;
  look.beyond = -1;
  if (!look.ahead) {
    look.standing = GroundBelow({feet.x, feet.y + kAbove}, kAbove + 0.6f, mask, y, met);
    constexpr float kStep = 0.5f;
    int step = 0;
    for (float d = gaps.edgeLook + kStep; d <= gaps.edgeLook + gaps.maxGap; d += kStep, ++step)
      if (GroundBelow({feet.x + dir * d, feet.y + kBeyondAbove}, kBeyondAbove + kDown, mask, y, met)) {
        look.beyond = step;
        break;
      }
  }
  look.stamp = stamp;
  look.mask = mask;
  look.triggers = triggers;
  look.feetX = Bits(feet.x);
  look.feetY = Bits(feet.y);
  look.dir = Bits(dir);
  look.edgeLook = Bits(gaps.edgeLook);
  look.maxGap = Bits(gaps.maxGap);
  return look;
}

}  // namespace

void WalkOverGaps(Component& brain, Movement& move, bool forward, GapCrossing& gaps) {
  gaps.sinceHop += Time::frameTime;
  const auto walk = [&] {
    if (forward) move.Forward();
    else move.Reverse();
  };
  if (!gaps.enabled) return walk();
  // The way the walk goes in the world: along moveDir when walking forward while facing right.
  const float dir = forward == move.isFacingRight ? 1.0f : -1.0f;
  const GapLook& look = LookAhead(gaps, brain.object().position().xy(), dir);
  if (look.ahead) return walk();
  // An edge ahead. Ground under the feet and ground beyond within reach: jump across.
  // Too wide, or nothing beyond in sight: it waits at the edge.
  if (look.beyond < 0) return;
  if (look.standing && gaps.sinceHop >= gaps.hopCooldown)
    if (Rigidbody2D* body = brain.object().GetComponentInParent<Rigidbody2D>()) {
      body->SetVelocity({dir * gaps.hop.x, gaps.hop.y});
      gaps.sinceHop = 0;
      walk();
    }
}

}  // namespace tc
