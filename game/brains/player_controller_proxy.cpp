#include "game/brains/player_controller_proxy.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/ui/rect_transform.h"  // the joystick describes a reference to one
#include "engine/ui/joystick.h"

namespace tc {

TC_REGISTER_COMPONENT(PlayerControllerProxy);

PlayerController* PlayerControllerProxy::Control() const { return control.Get(); }

void PlayerControllerProxy::FirstFrame() {
  PlayerController* c = Control();
  if (!c) {
    Log::Error("Proxy does not have control!!");
    return;
  }
  if (HeroController* hero = c->controller.Get())
    if (Movement* m = hero->movement.Get()) groundCheck = m->grndChk;
}

void PlayerControllerProxy::Frame() {
  FollowHero();
  // A paused or finished run takes no commands from keys or pads.
  if (Time::timeScale > 0) ReadCommands(world().System<Input>());
}

void PlayerControllerProxy::FollowHero() {
  if (GroundChecker* g = groundCheck.Get()) {
    if (g->onGround && !onGround_) {
      onGround_ = true;
      if (Button* b = diveButton.Get()) b->SetInteractable(false);
    } else if (!g->onGround && onGround_) {
      onGround_ = false;
      if (Button* b = diveButton.Get()) b->SetInteractable(true);
    }
  }
  if (ActionGrabThrow* gt = grabThrow.Get()) {
    if (gt->grabbedObjectCount <= 0 && hasObject_) {
      hasObject_ = false;
      if (Image* i = grabThrowImage.Get()) i->SetSprite(grabIcon.Get());
      if (Image* i = punchSwingImage.Get(); i && punchSkill) i->SetSpriteName(punchSkill->abilityIcon);
    } else if (gt->grabbedObjectCount > 0 && !hasObject_) {
      hasObject_ = true;
      if (Image* i = grabThrowImage.Get()) i->SetSprite(throwIcon.Get());
      if (gt->isWeaponized)
        if (Image* i = punchSwingImage.Get()) i->SetSprite(swingIcon.Get());
    }
  }
}

void PlayerControllerProxy::ReadCommands(Input& input) {
  // Read every frame: the names' places are kept until the commands change.
  static const Input::CommandName kJump{"jump"}, kDown{"down"}, kMoveX{"moveX"}, kSmash{"smash"}, kGrab{"grab"},
      kPunch{"punch"}, kRoar{"roar"}, kBlock{"block"};
  // The keyboard table of the desktop game; the input mapping adds the gamepad's face and
  // shoulder buttons to the same commands.
  if (input.CommandPressed(kJump)) Jump();
  if (input.CommandPressed(kDown)) MoveDown();
  const float moveX = input.CommandAxis(kMoveX);
  if (moveX >= kMoveThreshold) MoveRight();
  if (moveX <= -kMoveThreshold) MoveLeft();
  if (input.CommandPressed(kSmash)) Attack5();
  if (input.CommandHeld(kGrab)) Attack2();
  if (input.CommandHeld(kPunch)) Attack1();
  if (input.CommandPressed(kRoar)) Attack4();
  if (input.CommandPressed(kBlock)) Attack3();
  // The left stick is a joystick of its own (pad y points down, the joystick's up).
  const Vec2 stick{input.PadAxis("LeftX"), -input.PadAxis("LeftY")};
  if (stick.Length() >= kStickDeadZone) JoystickMove(Joystick::AngleOf(stick));
}

void PlayerControllerProxy::Setup() {
  auto show = [](const Ref<Image>& image, const Ref<Skill>& skill) {
    if (Image* i = image.Get(); i && skill) i->SetSpriteName(skill->abilityIcon);
  };
  show(punchSwingImage, punchSkill);
  show(blockIcon, blockSkill);
  show(attackIcon, attackSkill);
  show(smashIcon, smashSkill);
}

void PlayerControllerProxy::Jump() {
  if (PlayerController* c = Control()) c->Jump();
}
void PlayerControllerProxy::MoveDown() {
  if (PlayerController* c = Control()) c->MoveDown();
}
void PlayerControllerProxy::MoveRight() {
  if (PlayerController* c = Control()) c->MoveRight();
}
void PlayerControllerProxy::MoveLeft() {
  if (PlayerController* c = Control()) c->MoveLeft();
}
void PlayerControllerProxy::Attack1() {
  PlayerController* c = Control();
  if (!c) return;
  c->Attack1();
  // While a held unit is the weapon the punch button is the swing button (its icon says so);
  // the punch itself refuses to start then.
  if (ActionGrabThrow* gt = grabThrow.Get(); gt && gt->isWeaponized) c->Attack6();
}
void PlayerControllerProxy::Attack2() {
  if (PlayerController* c = Control()) c->Attack2();
}
void PlayerControllerProxy::Attack3() {
  if (PlayerController* c = Control()) c->Attack3();
}
void PlayerControllerProxy::Attack4() {
  if (PlayerController* c = Control()) c->Attack4();
}
void PlayerControllerProxy::Attack5() {
  if (PlayerController* c = Control()) c->Attack5();
}
void PlayerControllerProxy::JoystickMove(float angle) {
  if (PlayerController* c = Control()) c->JoystickMove(angle);
}
void PlayerControllerProxy::JoystickStop() {
  if (PlayerController* c = Control()) c->JoystickStop();
}

}  // namespace tc
