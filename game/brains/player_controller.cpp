/*
 * Passes player commands on to the hero while this component is enabled and has a controller.
 * Jumps and attacks go through HeroController and so obey its action lock. Walks go straight to
 * the controller's Movement and are not held by it.
 */
#include "game/brains/player_controller.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace tc {

TC_REGISTER_COMPONENT(PlayerController);

void PlayerController::FirstFrame() {
  if (!user) user = GetComponentInParent<UnitBase>();
  if (!controller) controller = GetComponentInParent<HeroController>();
  if (UnitBase* unit = user.Get()) unit->OnDeath.Add(*this, [this] { Disable(); });
  else Log::Error("PlayerController on {} has no unit", object().Path());
  if (!controller) Log::Error("PlayerController on {} has no hero controller", object().Path());
}

// Callers dereference the controller on the strength of this check.
bool PlayerController::Listening() const { return IsEnabled() && controller; }

// Looked up anew on each call; null without a controller or a movement, so callers test it.
Movement* PlayerController::Motor() const {
  HeroController* c = controller.Get();
  return c ? c->movement.Get() : nullptr;
}

void PlayerController::Jump() {
  if (Listening()) controller->Jump();
}

void PlayerController::MoveLeft() {
  if (!Listening()) return;
  if (Movement* m = Motor()) m->Reverse();
}

void PlayerController::MoveRight() {
  if (!Listening()) return;
  if (Movement* m = Motor()) m->Forward();
}

void PlayerController::Attack(int slot) {
  if (Listening()) controller->UseSkill(slot);
}

void PlayerController::JoystickMove(float angle) {
  if (!Listening()) return;
  // The ranges meet at 45, and returning here makes that angle a jump only.
  if (angle >= 0 && angle <= 45) {
    controller->Jump();
    return;
  }
  Movement* m = Motor();
  if (!m) return;
  // A missing unit counts as facing left.
  const bool facingRight = user && user->isFacingRight;
  // The screen's right is the facing side for a hero facing right, and behind it otherwise.
  if (angle >= 45 && angle <= 135) {
    if (facingRight) m->Forward();
    else m->Reverse();
  }
  if (angle >= 225 && angle <= 315) {
    if (facingRight) m->Reverse();
    else m->Forward();
  }
}

}  // namespace tc
