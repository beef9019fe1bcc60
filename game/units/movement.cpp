#include "game/units/movement.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"

namespace tc {

TC_REGISTER_COMPONENT(Movement);

void Movement::FirstFrame() {
  if (!body) body = GetComponentInParent<Rigidbody2D>();
  if (!user) user = GetComponentInParent<UnitBase>();
  UnitBase* unit = user.Get();
  if (!unit) {
    Log::Warning("Movement on {}: no unit to move", object().Path());
    return;
  }
  isFacingRight = unit->isFacingRight;
  unit->OnFlip.Add(this, [this] {
    if (UnitBase* u = user.Get()) isFacingRight = u->isFacingRight;
  });
}

void Movement::Frame() {
  const float dt = Time::DeltaTime();
  Rigidbody2D* rb = body.Get();

  if (autoStop) {
    if (stopTimer > 0) stopTimer -= dt;
    if (stopTimer <= 0 && rb) rb->AddForce({-stoppingPower * rb->velocity().x * dt, 0});
  }

  if (jumpCdCtr < jumpCd) jumpCdCtr += dt;
  else if (GroundChecker* g = grndChk.Get(); g && g->onGround) jumpCount = jumpMaxCount;

  if (phaseCdCtr < phaseCd) phaseCdCtr += dt;

  if (move) {
    if (rb) {
      const float speed = std::fabs(rb->velocity().x);
      const float sign = forward == isFacingRight ? 1.0f : -1.0f;
      if (sign > 0) {
        if (speed < maxSpd * fwdSpdAmp) rb->AddForce(moveDir * (moveSpd * dt));
      } else if (speed < maxSpd * backSpdAmp) {
        rb->AddForce(-moveDir * (moveSpd * dt));
      }
      const float along = moveDir.x * sign;
      if (stepHeight > 0 && along != 0) StepUp(along > 0 ? 1.0f : -1.0f);
    }
    move = false;
  }

  if (maxSpeedClamp && rb) {
    const Vec2 v = rb->velocity();
    // Only rightward speed is held back: the runner's world scrolls one way.
    if (v.x > maxSpd) rb->SetVelocity({v.x + dt * (maxSpd - v.x) * kClampRate, v.y});
  }
}

void Movement::Forward() {
  move = true;
  forward = true;
  stopTimer = stopTime;
}

void Movement::Reverse() {
  move = true;
  forward = false;
  stopTimer = stopTime;
}

void Movement::Jump() {
  if (jumpCdCtr < jumpCd || jumpCount <= 0) return;
  // Stamina last, so it is spent only when the jump happens.
  if (UnitEnergy* pool = stamina.Get(); pool && !pool->UseResource(jumpCost)) return;
  jumpCdCtr = 0;
  if (Rigidbody2D* rb = body.Get()) {
    if (zeroVerticalOnJump) rb->SetVelocity({rb->velocity().x, 0});
    rb->AddForce(jumpDir * jumpPwr, ForceMode2D::Impulse);
  }
  // No braking for ten times the usual delay, so the jump carries.
  stopTimer = stopTime * 10;
  OnJump.Raise();
  --jumpCount;
}

void Movement::GroundPhase() {
  if (phaseCdCtr < phaseCd) return;
  // A failed attempt waits out the cooldown too.
  phaseCdCtr = 0;
  GroundChecker* g = grndChk.Get();
  if (!g || !g->onPlatform) return;
  if (Rigidbody2D* rb = body.Get()) rb->AddForce(phaseForce, ForceMode2D::Impulse);
  if (Collider2D* c = groundCollider.Get()) c->SetTrigger(true);
  Schedule("GroundUnphase", phaseTime);
}

void Movement::GroundUnphase() {
  if (Collider2D* c = groundCollider.Get()) c->SetTrigger(false);
}

void Movement::MoveTo(Vec2 targetPosition) {
  if (Rigidbody2D* rb = body.Get(); rb && rb->velocity().Length() < maxSpd) {
    const Vec2 to = targetPosition - object().position().xy();
    const float distance = to.Length();
    const Vec2 dir = distance < kArrivedDistance ? Vec2{} : to / distance;
    rb->AddForce(dir * moveSpd);
  }
  stopTimer = stopTime;
}

namespace {

// The first solid collider along a ray that is not one of `self`'s: triggers and the unit's own
// shapes are looked through.
RaycastHit2D FirstSolid(Vec2 from, Vec2 direction, float length, uint32_t mask, const Rigidbody2D* self) {
  constexpr int kMaxSkips = 6;
  constexpr float kPast = 0.01f;  // world units past a skipped hit
  float travelled = 0;
  for (int i = 0; i < kMaxSkips && travelled < length; ++i) {
    RaycastHit2D hit = Physics2D::Raycast(from, direction, length - travelled, mask);
    if (!hit) return hit;
    if (!hit.collider->isTrigger && hit.collider->attachedRigidbody() != self) {
      hit.distance += travelled;
      return hit;
    }
    travelled += hit.distance + kPast;
    from = hit.point + direction * kPast;
  }
  return {};
}

}  // namespace

void Movement::FindSolids() {
  solidsFound_ = true;
  Rigidbody2D* rb = body.Get();
  if (!rb) return;
  std::vector<Collider2D*> all;
  rb->object().GetComponentsInChildren<Collider2D>(all, true);
  for (Collider2D* c : all)
    if (!c->isTrigger && c->attachedRigidbody() == rb) solids_.emplace_back(c);
}

bool Movement::StepUp(float direction) {
  Rigidbody2D* rb = body.Get();
  GroundChecker* ground = grndChk.Get();
  if (!rb || !ground) return false;
  if (!solidsFound_) FindSolids();
  const ProjectSettings& settings = ProjectSettings::Current();
  // Where the transform puts the shapes: a lift made in a frame without a physics step since has
  // not reached Box2D yet, and must not be made twice.
  const Vec2 shift = rb->object().position().xy() - rb->position();
  auto bounds = [&](const Collider2D& c, Vec2& lo, Vec2& hi) {
    if (c.isTrigger || !c.IsActiveAndEnabled() || !c.WorldBounds(lo, hi)) return false;
    lo = lo + shift;
    hi = hi + shift;
    return true;
  };
  Vec2 lower, upper;
  bool any = false;
  uint32_t bumps = 0;  // the layers the unit's shapes collide with
  for (const Ref<Collider2D>& ref : solids_) {
    Collider2D* c = ref.Get();
    Vec2 lo, hi;
    if (!c || !bounds(*c, lo, hi)) continue;
    lower = any ? Vec2{std::fmin(lower.x, lo.x), std::fmin(lower.y, lo.y)} : lo;
    upper = any ? Vec2{std::fmax(upper.x, hi.x), std::fmax(upper.y, hi.y)} : hi;
    any = true;
    if (c->layer() >= 0 && c->layer() < ProjectSettings::kMaxLayers) bumps |= settings.collisionMasks[static_cast<size_t>(c->layer())];
  }
  if (!any) return false;
  const uint32_t floor = ground->groundMask();
  const float bottom = lower.y;
  const Vec2 velocity = rb->velocity();
  // Pushing and not moving: against a face, or caught on the rounded corner of a block of the
  // same height (the seam between two blocks).
  constexpr float kBlockedSpeed = 0.1f;  // world units per second
  constexpr int kBlockedFrames = 3;
  blockedFrames_ = std::fabs(velocity.x) < kBlockedSpeed ? blockedFrames_ + 1 : 0;
  const bool blocked = blockedFrames_ >= kBlockedFrames;
  // A face at the feet, as far ahead as this frame's walk (and a little) takes the unit. The look
  // starts at the middle: the body's box may reach past the feet, over the ledge already.
  constexpr float kFootLift = 0.015f;  // world units over the feet's bottom: clear of the ground they stand on
  constexpr float kReach = 0.15f;
  const float middle = (lower.x + upper.x) * 0.5f;
  const float ahead = (upper.x - lower.x) * 0.5f + kReach + std::fabs(velocity.x) * Time::DeltaTime();
  const Vec2 dir{direction, 0};
  // Standing: the ground check says so, or the feet rest on ground at either end (the middle may
  // be over the seam between two blocks, the front against the next one's edge). Or hanging:
  // pushing, neither moving on nor falling, the feet under a ledge's top (the body box caught on
  // the far corner of a hole the feet slipped into).
  if (!ground->onGround) {
    constexpr float kRest = 0.05f;  // world units under the feet that still count as resting
    const float half = (upper.x - lower.x) * 0.4f;
    const bool resting = FirstSolid({middle - half, bottom + kFootLift}, {0, -1}, kFootLift + kRest, floor, rb) ||
                         FirstSolid({middle + half, bottom + kFootLift}, {0, -1}, kFootLift + kRest, floor, rb);
    const bool hanging = blocked && std::fabs(velocity.y) < kBlockedSpeed;
    if (!resting && !hanging) return false;
  }
  RaycastHit2D face = FirstSolid({middle, bottom + kFootLift}, dir, ahead, floor, rb);
  if (face && std::fabs(face.normal.x) < kSteepFace) {
    // A slope, which the physics walks up; pushing and not moving, the feet are caught at its
    // foot on the seam between the block's convex pieces, and are freed as on a corner.
    if (!blocked) return false;
    face = {};
  }
  float rise = 0;
  float lead = 0;  // seconds before the last of the shapes that would meet the face gets there
  if (face) {
    // Its top, found from a step's height above the feet: a taller ledge holds the look's start
    // inside it and gives nothing.
    constexpr float kOnto = 0.08f;  // world units past the face where the top is read
    const Vec2 over{face.point.x + direction * kOnto, bottom + stepHeight + kStepSkin};
    RaycastHit2D top = FirstSolid(over, {0, -1}, stepHeight + kStepSkin - kFootLift, floor, rb);
    if (!top) return false;
    rise = top.point.y - bottom;
    if (rise <= 0) return false;
    // Lifted too early, the unit would sink back under the top before its feet reached the face
    // (across a narrow gap): wait until they are about to.
    constexpr float kTouching = 0.03f;  // world units: a shape this close is at the face
    constexpr float kMostLead = 0.04f;  // seconds
    const float speed = std::fabs(velocity.x);
    for (const Ref<Collider2D>& ref : solids_) {
      Collider2D* c = ref.Get();
      Vec2 lo, hi;
      if (!c || !bounds(*c, lo, hi) || lo.y >= top.point.y) continue;
      const float gap = (face.point.x - (direction > 0 ? hi.x : lo.x)) * direction;
      if (gap <= kTouching) continue;
      if (speed < kBlockedSpeed) return false;
      lead = std::fmax(lead, gap / speed);
    }
    if (lead > kMostLead) return false;
  } else if (!blocked) {
    return false;
  }
  // The lift also makes up for the fall until the last shape is over the top.
  const float fallTime = lead + Time::kFixedDeltaTime;
  const float fall = 0.5f * std::fabs(settings.gravity.y) * rb->gravityScale * fallTime * fallTime;
  const float lift = rise + kStepSkin + (face ? fall : 0);
  // Head room: nothing the unit bumps into over its box, as high as the lift.
  constexpr float kEdge = 0.02f;  // world units inside the box's sides
  for (float x : {lower.x + kEdge, (lower.x + upper.x) * 0.5f, upper.x - kEdge})
    if (FirstSolid({x, upper.y - kEdge}, {0, 1}, lift + kEdge, bumps, rb)) return false;
  // And over the ledge, where the raised front walks on (a slope there is walked up).
  if (RaycastHit2D wall = FirstSolid({middle, bottom + lift + kFootLift}, dir, ahead, bumps, rb);
      wall && std::fabs(wall.normal.x) >= kSteepFace)
    return false;
  SceneObject& o = rb->object();
  const Vec3 p = o.position();
  o.SetPosition({p.x, p.y + lift, p.z});
  if (velocity.y < 0) rb->SetVelocity({velocity.x, 0});
  blockedFrames_ = 0;
  return true;
}

float Movement::SpecialLerp(float initialValue, float targetValue, float lerpValue) {
  return initialValue + (targetValue - initialValue) * lerpValue * Time::DeltaTime();
}

}  // namespace tc
