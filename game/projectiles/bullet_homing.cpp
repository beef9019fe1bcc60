#include "game/projectiles/bullet_homing.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "game/modifiers/unit_lookup.h"

namespace tc {

TC_REGISTER_COMPONENT(BulletHoming);

namespace {
constexpr float kSameSpot = 0.00001f;  // world units: closer than this gives no direction
}

void BulletHoming::Launch() {
  LaunchImpulses();
  if (initialTargetDelay) return;
  Search();
  if (target) Thrust();
}

void BulletHoming::Thrust() {
  if (Rigidbody2D* b = body.Get()) {
    b->SetVelocity({0, 0});
    b->AddForce(Vec2{targetVector.x, targetVector.y} * thrust, ForceMode2D::Impulse);
  }
}

void BulletHoming::Search() {
  const Vec2 at = object().position().xy();
  if (retargetReset) damage.Reset();
  UnitBase* best = nullptr;
  float bestDistance = 0;
  for (Collider2D* c : Physics2D::OverlapCircle(at, trackingRadius)) {
    Rigidbody2D* rb = c->attachedRigidbody();
    UnitBase* unit = BodyUnit(*c);
    if (!rb || !unit) continue;
    if (forwardX && unit->object().position().x < at.x) continue;
    if (unit->affinity == affinity || unit->isDead || damage.HasHit(*unit)) continue;
    const float d = Vec2::Distance(rb->object().position().xy(), at);
    if (!best || d < bestDistance) {
      best = unit;
      bestDistance = d;
    }
  }
  if (best) target = best;
  Aim();
}

void BulletHoming::Aim() {
  const Vec2 at = object().position().xy();
  if (UnitBase* t = target.Get()) {
    const Vec2 to = t->object().position().xy() - at;
    const float length = to.Length();
    const Vec2 dir = length < kSameSpot ? Vec2{} : to / length;
    targetVector = {dir.x, dir.y, 0};
  }
}

void BulletHoming::SearchOrWait() {
  if (searchWait_ > 0) {
    // A crowd of the projectile's own side fills the circle: searching it every frame for
    // nobody costs more than the rest of the projectile. Until the wait ends it only forgets
    // its hits and keeps its aim, as a fruitless search would.
    searchWait_ -= Time::frameTime;
    if (retargetReset) damage.Reset();
    Aim();
    return;
  }
  const UnitBase* before = target.Get();
  Search();
  const UnitBase* after = target.Get();
  if (after && after != before) {
    nextSearchWait_ = 0;
    return;
  }
  searchWait_ = nextSearchWait_ > 0 ? nextSearchWait_ : kFirstSearchWait;
  nextSearchWait_ = std::min(searchWait_ * 2, kLongestSearchWait);
}

void BulletHoming::UpdateExtension() {
  if (!retarget) return;
  if (retargetDelay > 0) {
    retargetDelay -= Time::frameTime;
    return;
  }
  UnitBase* t = target.Get();
  if (!t) {
    SearchOrWait();
    return;
  }
  if (t->isDead || damage.HasHit(*t) ||
      Vec2::Distance(t->object().position().xy(), object().position().xy()) > retargetRange)
    SearchOrWait();
  Thrust();
}

}  // namespace tc
