#pragma once
// How brains move a unit: walking, jumping, dropping through platforms, heading for a point.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/units/ground_checker.h"
#include "game/units/unit_base.h"
#include "game/units/unit_energy.h"
#include "game/units/unit_events.h"

namespace tc {

/// Pushes the unit's rigid body with forces. A walk command (`Forward`, `Reverse`) lasts one
/// frame; with `autoStop` the unit brakes once no command has come for `stopTime`. Jumps refill
/// on the ground after `jumpCd`; a drop-through turns the ground collider into a trigger for
/// `phaseTime`. With a `stepHeight`, a grounded unit walking into a ledge no higher than that
/// (a curb, a crate's edge) is lifted onto it, when nothing it bumps into is above its head.
class Movement : public Component {
  TC_COMPONENT(Movement, Component)
  Ref<UnitBase> user;
  Ref<Rigidbody2D> body;  // found on the first frame from this object or its parents
  Ref<GroundChecker> grndChk;
  Ref<Collider2D> groundCollider;  // a trigger while dropping through a platform
  float phaseTime = 0;             // seconds a drop-through lasts
  Vec2 phaseForce;                 // impulse when dropping through
  Vec2 moveDir;                    // direction of the walking force, world space
  float moveSpd = 0;               // walking force per second; also the force of MoveTo
  float fwdSpdAmp = 0;             // speed cap factor when walking along moveDir
  float backSpdAmp = 0;            // speed cap factor when walking against it
  Vec2 jumpDir;
  float jumpPwr = 0;  // jump impulse strength
  int jumpMaxCount = 0;
  bool zeroVerticalOnJump = false;
  float maxSpd = 0;  // world units per second
  Ref<UnitEnergy> stamina;
  float jumpCost = 0;
  bool autoStop = false;
  float stopTime = 0;  // seconds without a command before braking
  float stoppingPower = 0;
  bool maxSpeedClamp = false;  // pulls rightward speed back to maxSpd
  float jumpCd = 1;            // seconds between jumps, and before the first
  float phaseCd = 1;           // seconds between drop-throughs
  bool isFacingRight = false;  // kept in step with the unit through OnFlip
  float stepHeight = 0;        // world units: the highest ledge walked up; 0 never steps
  /// At every jump.
  SimpleEvent OnJump;

  /// Pull of the speed clamp, per second, on the excess over maxSpd.
  static constexpr float kClampRate = 15;
  /// Closer than this (world units), MoveTo gives no direction.
  static constexpr float kArrivedDistance = 0.00001f;
  /// A ledge's face must be at least this steep (the horizontal part of its normal): slopes are
  /// walked up by the physics.
  static constexpr float kSteepFace = 0.6f;
  /// World units over the ledge's top the unit is lifted to; its fall onto it is too short for
  /// the ground check to lose it.
  static constexpr float kStepSkin = 0.04f;

  template <class D>
  static void Describe(D& d) {
    d.Field("user", &Movement::user);
    d.Field("body", &Movement::body);
    d.Field("grndChk", &Movement::grndChk);
    d.Field("groundCollider", &Movement::groundCollider);
    d.Field("phaseTime", &Movement::phaseTime);
    d.Field("phaseForce", &Movement::phaseForce);
    d.Field("moveDir", &Movement::moveDir);
    d.Field("moveSpd", &Movement::moveSpd);
    d.Field("fwdSpdAmp", &Movement::fwdSpdAmp);
    d.Field("backSpdAmp", &Movement::backSpdAmp);
    d.Field("jumpDir", &Movement::jumpDir);
    d.Field("jumpPwr", &Movement::jumpPwr);
    d.Field("jumpMaxCount", &Movement::jumpMaxCount);
    d.Field("jumpCount", &Movement::jumpCount);
    d.Field("zeroVerticalOnJump", &Movement::zeroVerticalOnJump);
    d.Field("maxSpd", &Movement::maxSpd);
    d.Field("stamina", &Movement::stamina);
    d.Field("jumpCost", &Movement::jumpCost);
    d.Field("autoStop", &Movement::autoStop);
    d.Field("stopTimer", &Movement::stopTimer);
    d.Field("stopTime", &Movement::stopTime);
    d.Field("stoppingPower", &Movement::stoppingPower);
    d.Field("maxSpeedClamp", &Movement::maxSpeedClamp);
    d.Field("jumpCd", &Movement::jumpCd);
    d.Field("jumpCdCtr", &Movement::jumpCdCtr);
    d.Field("phaseCd", &Movement::phaseCd);
    d.Field("phaseCdCtr", &Movement::phaseCdCtr);
    d.Field("isFacingRight", &Movement::isFacingRight);
    d.Field("stepHeight", &Movement::stepHeight);
    d.Field("blockedFrames", &Movement::blockedFrames_);
    d.Field("move", &Movement::move);
    d.Field("forward", &Movement::forward);
    d.Method("Forward", &Movement::Forward);
    d.Method("Reverse", &Movement::Reverse);
    d.Method("Jump", &Movement::Jump);
    d.Method("GroundPhase", &Movement::GroundPhase);
    d.Method("GroundUnphase", &Movement::GroundUnphase);
  }

  /// Finds the body and the unit, and follows the unit's facing.
  void FirstFrame() override;
  /// Braking, jump refill, drop-through cooldown, the pending walk, the speed clamp.
  void Frame() override;

  /// Walk command for this frame, forward.
  void Forward();
  /// Walk command for this frame, backward.
  void Reverse();
  /// Jumps if the cooldown is over, a jump is left and the stamina (if any) pays.
  void Jump();
  /// Drops through the platform underfoot, if the drop-through cooldown is over.
  void GroundPhase();
  /// Makes the ground collider solid again.
  void GroundUnphase();
  /// Pushes towards `targetPosition` while slower than maxSpd.
  void MoveTo(Vec2 targetPosition);
  /// `initialValue` + (`targetValue` - `initialValue`) x `lerpValue` x frame time.
  static float SpecialLerp(float initialValue, float targetValue, float lerpValue);
  /// Lifts the unit onto a ledge just ahead in `direction` (+1 right, -1 left) when it is low
  /// enough and there is head room; true when it did. Walking calls it every frame on the ground.
  bool StepUp(float direction);

 private:
  /// The colliders that move with the body and push (the body's box, the feet), found once.
  void FindSolids();
  std::vector<Ref<Collider2D>> solids_;
  bool solidsFound_ = false;
  int blockedFrames_ = 0;  // walking frames in a row on the ground without moving
  int jumpCount = 0;
  float stopTimer = 0;   // seconds before braking starts
  float jumpCdCtr = 0;   // seconds since the last jump
  float phaseCdCtr = 0;  // seconds since the last drop-through attempt
  bool move = false;     // a walk command is pending for this frame
  bool forward = true;
};

}  // namespace tc
