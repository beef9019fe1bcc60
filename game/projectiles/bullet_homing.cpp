#include "game/projectiles/bullet_homing.h"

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
  if (UnitBase* t = target.Get()) {
    const Vec2 to = t->object().position().xy() - at;
    const float length = to.Length();
    const Vec2 dir = length < kSameSpot ? Vec2{} : to / length;
    targetVector = {dir.x, dir.y, 0};
  }
}

void BulletHoming::UpdateExtension() {
  if (!retarget) return;
  if (retargetDelay > 0) {
    retargetDelay -= Time::frameTime;
    return;
  }
  UnitBase* t = target.Get();
  if (!t) {
    Search();
    return;
  }
  if (t->isDead || damage.HasHit(*t) ||
      Vec2::Distance(t->object().position().xy(), object().position().xy()) > retargetRange)
    Search();
  Thrust();
}

}  // namespace tc
