#pragma once
// The player's brain on a hero: named commands from the buttons, keys, pad and joystick turned
// into HeroController and Movement calls, all ignored while the brain is disabled.
#include "engine/core/component.h"

namespace tc {

class UnitBase;
class HeroController;
class Movement;

/// Disabled by the hero's death, by a stun, and by the arena's countdown; then every command
/// does nothing.
class PlayerController : public Component {
  TC_COMPONENT(PlayerController, Component)
  Ref<UnitBase> user;
  Ref<HeroController> controller;

  template <class D>
  static void Describe(D& d) {
    d.Field("user", &PlayerController::user);
    d.Field("controller", &PlayerController::controller);
    d.Method("Jump", &PlayerController::Jump);
    d.Method("MoveLeft", &PlayerController::MoveLeft);
    d.Method("MoveRight", &PlayerController::MoveRight);
    d.Method("MoveDown", &PlayerController::MoveDown);
    d.Method("Attack1", &PlayerController::Attack1);
    d.Method("Attack2", &PlayerController::Attack2);
    d.Method("Attack3", &PlayerController::Attack3);
    d.Method("Attack4", &PlayerController::Attack4);
    d.Method("Attack5", &PlayerController::Attack5);
    d.Method("Attack6", &PlayerController::Attack6);
    d.Method("Attack7", &PlayerController::Attack7);
    d.Method("JoystickMove", &PlayerController::JoystickMove);
    d.Method("Joystick2Move", &PlayerController::Joystick2Move);
    d.Method("JoystickStop", &PlayerController::JoystickStop);
    d.Method("Joystick2Stop", &PlayerController::Joystick2Stop);
    d.Method("Disable", &PlayerController::Disable);
  }

  /// A dead hero ignores every command from now on.
  void FirstFrame() override;

  void Jump();
  /// Walks toward the screen's left, whichever way the hero faces (not blocked by a running skill).
  void MoveLeft();
  void MoveRight();
  void MoveDown() {}
  void Attack1() { Attack(0); }
  void Attack2() { Attack(1); }
  void Attack3() { Attack(2); }
  void Attack4() { Attack(3); }
  void Attack5() { Attack(4); }
  void Attack6() { Attack(5); }
  void Attack7() { Attack(6); }
  /// The on-screen joystick's drag angle, degrees clockwise from up: up jumps, right and left walk.
  void JoystickMove(float angle);
  void Joystick2Move(float angle) { (void)angle; }
  void JoystickStop() {}
  void Joystick2Stop() {}
  void Disable() { SetEnabled(false); }

 private:
  void Attack(int slot);
  Movement* Motor() const;
  bool Listening() const;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "game/brains/hero_controller.h"
#include "game/units/unit_base.h"
