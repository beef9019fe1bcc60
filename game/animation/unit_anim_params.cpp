/*
 * Maps each animation parameter to its name and type, and caches its id for one animator and
 * controller version. The inline Id in the header takes the cached id and falls back to Resolve.
 * The speed smoothing is separate and stateless.
 */
#include "game/animation/unit_anim_params.h"

#include <cmath>

namespace tc {

namespace {

// Must follow the order of UnitAnim, which indexes it; the assertion below checks only the count.
constexpr const char* kNames[] = {"isMoving",  "xSpeed",        "ySpeed",        "onGround", "isStunned",
                                  "grabbedObject", "grabbedWeapon", "isDead",     "isWin",    "staggerValue",
                                  "attack1",   "attack2",       "attack3",       "attack4",  "attack5",
                                  "attack6",   "attack7",       "jump",          "takeDamage", "isRaging"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(UnitAnim::Count));

AnimParamType KindOf(UnitAnim p) {
  switch (p) {
    case UnitAnim::XSpeed:
    case UnitAnim::YSpeed:
    case UnitAnim::StaggerValue: return AnimParamType::Float;
    case UnitAnim::Attack1:
    case UnitAnim::Attack2:
    case UnitAnim::Attack3:
    case UnitAnim::Attack4:
    case UnitAnim::Attack5:
    case UnitAnim::Attack6:
    case UnitAnim::Attack7:
    case UnitAnim::Jump:
    case UnitAnim::TakeDamage: return AnimParamType::Trigger;
    // A new float or trigger parameter needs its own case above, or it is looked up as a bool.
    default: return AnimParamType::Bool;
  }
}

}  // namespace

const char* UnitAnimParams::Name(UnitAnim p) { return kNames[static_cast<size_t>(p)]; }

int UnitAnimParams::Resolve(Animator& a, UnitAnim p) {
  // The null animator_ at the start forces this fill on first use, as ids_ begins as zeros, not
  // kUnresolved.
  if (&a != animator_ || a.controllerVersion() != version_) {
    animator_ = &a;
    version_ = a.controllerVersion();
    ids_.fill(kUnresolved);
  }
  int& id = ids_[static_cast<size_t>(p)];
  if (id == kUnresolved) id = a.ParameterId(Name(p), KindOf(p));
  return id;
}

float SmoothedSpeed(float s, float v, float minXDelta, float maxXDelta, float step) {
  const float gap = std::fabs(s - v);
  if (gap <= minXDelta) return s;
  // A step no larger than maxXDelta cannot overshoot v, since the gap is larger than that here.
  if (gap > maxXDelta) return v > s ? s + step : s - step;
  return v;
}

}  // namespace tc
