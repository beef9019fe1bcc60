#pragma once
// The parameter names that the units' animation controllers define, and their ids in one
// animator, so the per-frame feeding does not look names up.
#include <array>

#include "engine/anim/animator.h"

namespace tc {

/// The parameters the animation feeders write.
enum class UnitAnim {
  IsMoving, XSpeed, YSpeed, OnGround, IsStunned, GrabbedObject, GrabbedWeapon, IsDead, IsWin, StaggerValue,
  Attack1, Attack2, Attack3, Attack4, Attack5, Attack6, Attack7, Jump, TakeDamage,
  IsRaging,  // the runner hero's rage variants
  Count
};

/// Writes the parameters of one unit's animator through ids found on first use (again after
/// the animator's controller changes). A parameter the controller lacks is warned about once by
/// the animator and then skipped.
class UnitAnimParams {
 public:
  void SetBool(Animator* a, UnitAnim p, bool value) {
    if (a) a->SetBoolAt(Id(*a, p), value);
  }
  void SetFloat(Animator* a, UnitAnim p, float value) {
    if (a) a->SetFloatAt(Id(*a, p), value);
  }
  void SetTrigger(Animator* a, UnitAnim p) {
    if (a) a->SetTriggerAt(Id(*a, p));
  }
  /// "attack1" ... "attack7" for 1 ... 7.
  static UnitAnim Attack(int n) { return static_cast<UnitAnim>(static_cast<int>(UnitAnim::Attack1) + n - 1); }
  static const char* Name(UnitAnim p);

 private:
  static constexpr int kUnresolved = -2;
  // Inline: five or more a unit every frame; the look-up itself is out of line.
  int Id(Animator& a, UnitAnim p) {
    const int id = ids_[static_cast<size_t>(p)];
    return &a == animator_ && a.controllerVersion() == version_ && id != kUnresolved ? id : Resolve(a, p);
  }
  int Resolve(Animator& a, UnitAnim p);

  const Animator* animator_ = nullptr;
  int version_ = -1;
  std::array<int, static_cast<size_t>(UnitAnim::Count)> ids_{};
};

/// The smoothed horizontal speed `s` after one frame toward the body's speed `v`: unchanged
/// within `minXDelta`, a step of `step` toward v when farther than `maxXDelta`, else v itself.
float SmoothedSpeed(float s, float v, float minXDelta, float maxXDelta, float step);

}  // namespace tc
