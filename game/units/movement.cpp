#include "game/units/movement.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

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
      if (forward == isFacingRight) {
        if (speed < maxSpd * fwdSpdAmp) rb->AddForce(moveDir * (moveSpd * dt));
      } else if (speed < maxSpd * backSpdAmp) {
        rb->AddForce(-moveDir * (moveSpd * dt));
      }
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

float Movement::SpecialLerp(float initialValue, float targetValue, float lerpValue) {
  return initialValue + (targetValue - initialValue) * lerpValue * Time::DeltaTime();
}

}  // namespace tc
