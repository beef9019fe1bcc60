#pragma once
// The battle interface's side of hero control: on-screen buttons, joystick, keyboard and
// gamepad commands forwarded to the current PlayerController, and a few button icons kept in
// step with the hero.
#include "engine/core/assets.h"
#include "engine/core/component.h"

namespace tc {

class PlayerController;
class GroundChecker;
class Button;
class Image;
class Sprite;
class Skill;
class ActionGrabThrow;
class Input;

/// Lives on the interface, not on the hero: the arena points `control` at the spawned fighter.
class PlayerControllerProxy : public Component {
  TC_COMPONENT(PlayerControllerProxy, Component)
  Ref<PlayerController> control;
  /// Found on the first frame from the controlled hero's movement.
  Ref<GroundChecker> groundCheck;
  /// Interactable only while the hero is airborne.
  Ref<Button> diveButton;
  Ref<Image> grabThrowImage;
  AssetRef<Sprite> grabIcon;
  AssetRef<Sprite> throwIcon;
  Ref<Image> punchSwingImage;
  Ref<Skill> punchSkill;
  AssetRef<Sprite> swingIcon;
  Ref<ActionGrabThrow> grabThrow;
  Ref<Image> blockIcon;
  Ref<Skill> blockSkill;
  Ref<Image> attackIcon;
  Ref<Skill> attackSkill;
  Ref<Image> smashIcon;
  Ref<Skill> smashSkill;

  template <class D>
  static void Describe(D& d) {
    d.Field("control", &PlayerControllerProxy::control);
    d.Field("groundCheck", &PlayerControllerProxy::groundCheck);
    d.Field("diveButton", &PlayerControllerProxy::diveButton);
    d.Field("grabThrowImage", &PlayerControllerProxy::grabThrowImage);
    d.Field("grabIcon", &PlayerControllerProxy::grabIcon);
    d.Field("throwIcon", &PlayerControllerProxy::throwIcon);
    d.Field("punchSwingImage", &PlayerControllerProxy::punchSwingImage);
    d.Field("punchSkill", &PlayerControllerProxy::punchSkill);
    d.Field("swingIcon", &PlayerControllerProxy::swingIcon);
    d.Field("grabThrow", &PlayerControllerProxy::grabThrow);
    d.Field("blockIcon", &PlayerControllerProxy::blockIcon);
    d.Field("blockSkill", &PlayerControllerProxy::blockSkill);
    d.Field("attackIcon", &PlayerControllerProxy::attackIcon);
    d.Field("attackSkill", &PlayerControllerProxy::attackSkill);
    d.Field("smashIcon", &PlayerControllerProxy::smashIcon);
    d.Field("smashSkill", &PlayerControllerProxy::smashSkill);
    d.Method("Jump", &PlayerControllerProxy::Jump);
    d.Method("MoveDown", &PlayerControllerProxy::MoveDown);
    d.Method("MoveRight", &PlayerControllerProxy::MoveRight);
    d.Method("MoveLeft", &PlayerControllerProxy::MoveLeft);
    d.Method("Attack1", &PlayerControllerProxy::Attack1);
    d.Method("Attack2", &PlayerControllerProxy::Attack2);
    d.Method("Attack3", &PlayerControllerProxy::Attack3);
    d.Method("Attack4", &PlayerControllerProxy::Attack4);
    d.Method("Attack5", &PlayerControllerProxy::Attack5);
    d.Method("JoystickMove", &PlayerControllerProxy::JoystickMove);
    d.Method("JoystickStop", &PlayerControllerProxy::JoystickStop);
    d.Method("Setup", &PlayerControllerProxy::Setup);
  }

  /// Reports a missing `control`; takes the hero's ground checker.
  void FirstFrame() override;
  /// Dive button and grab/throw icons follow the hero; then keyboard and gamepad commands.
  void Frame() override;

  // Bound to the on-screen buttons; each forwards to the same command of `control`.
  void Jump();
  void MoveDown();
  void MoveRight();
  void MoveLeft();
  void Attack1();
  void Attack2();
  void Attack3();
  void Attack4();
  void Attack5();
  /// Bound to the on-screen joystick's move calls (degrees clockwise from up).
  void JoystickMove(float angle);
  void JoystickStop();
  /// Shows each skill button's icon from its skill (the hero's build may have changed them).
  void Setup();

  /// Pad stick travel below which the stick points nowhere (fraction of full travel).
  static constexpr float kStickDeadZone = 0.3f;
  /// moveX travel that counts as holding a direction.
  static constexpr float kMoveThreshold = 0.5f;

 private:
  void FollowHero();
  void ReadCommands(Input& input);
  PlayerController* Control() const;
  bool onGround_ = true;
  bool hasObject_ = false;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/brains/player_controller.h"
#include "game/grab/action_grab_throw.h"
#include "game/skills/skill.h"
#include "game/units/ground_checker.h"
