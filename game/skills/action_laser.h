#pragma once
// Beams and aimed guns: on from Execute until Complete, with a weapon angle a control can set.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "game/skills/skill.h"
#include "game/skills/skill_action.h"
#include "game/units/affinity.h"
#include "game/units/damage.h"

namespace tc {

/// Weapon angles of the laser and the aimed gun are degrees clockwise from straight up (90 is
/// straight ahead). The target a control's angle asks for: above 270 or below 0 is up, above 180
/// is down.
float WeaponAngleTarget(float value);
/// One frame of turning `angle` towards `target` at `lerpSpeed` degrees per second.
void TurnWeaponAngle(float& angle, float target, float lerpSpeed, float frameTime);

/// A beam from the action's object along its x axis that every physics step burns the first
/// unit of another side in its path (once a step) and stops at the first thing on `hitLayers`.
class ActionLaser : public SkillAction {
  TC_COMPONENT(ActionLaser, SkillAction)
  Affinity affinity = Affinity::Player;  // from the owning unit; this side is not harmed
  Ref<AudioSource> laserSound;           // plays while the beam is on
  Ref<ParticleSystem> laserParticles;    // plays while the beam is on
  float lerpSpeed = 0;                   // degrees per second
  float laserMaxLength = 10;             // world units when nothing is in the way
  std::vector<std::string> hitLayers;    // names of the layers that stop the beam
  Damage damage;                         // applied every physics step to what the beam touches
  Ref<LineRenderer> line;                // point 0 at the action, point 1 along its local x
  Ref<SceneObject> laserEnd;             // glow at the beam's end
  Ref<SceneObject> baseGlow;             // glow at its origin
  bool resetLaserOnEnd = false;
  /// Turned to follow the weapon angle (local rotation 90 minus the angle); may be empty.
  Ref<SceneObject> aimTransform;
  bool laserActive = false;
  /// World units of the beam as last drawn, and its landed burns, for probes.
  float beamLength = 0;
  int burns = 0;

  template <class D>
  static void Describe(D& d) {
    SkillAction::Describe(d);
    d.Field("affinity", &ActionLaser::affinity);
    d.Field("laserSound", &ActionLaser::laserSound);
    d.Field("laserParticles", &ActionLaser::laserParticles);
    d.Field("weaponAngle", &ActionLaser::weaponAngle);
    d.Field("targetWeaponAngle", &ActionLaser::targetWeaponAngle);
    d.Field("lerpSpeed", &ActionLaser::lerpSpeed);
    d.Field("laserMaxLength", &ActionLaser::laserMaxLength);
    d.Field("hitLayers", &ActionLaser::hitLayers);
    d.Field("damage", &ActionLaser::damage);
    d.Field("line", &ActionLaser::line);
    d.Field("laserEnd", &ActionLaser::laserEnd);
    d.Field("baseGlow", &ActionLaser::baseGlow);
    d.Field("resetLaserOnEnd", &ActionLaser::resetLaserOnEnd);
    d.Field("aimTransform", &ActionLaser::aimTransform);
    d.Field("laserActive", &ActionLaser::laserActive);
    d.Field("beamLength", &ActionLaser::beamLength);
    d.Field("burns", &ActionLaser::burns);
    d.Method("SetWeaponAngle", &ActionLaser::SetWeaponAngle);
    d.Method("DamageDealt", &ActionLaser::DamageDealt);
  }

  /// Side, hit mask, and the packet's reports as the action's damage.
  void FirstFrame() override;
  /// The beam's ray, length and burn.
  void PhysicsStep() override;
  /// Turns the weapon angle.
  void Frame() override;

  /// Beam on; it stays on until Complete.
  void Execute() override;
  /// Beam off, glows hidden, sound and particles stopped.
  void Complete() override;
  void SetWeaponAngle(float value) { targetWeaponAngle = WeaponAngleTarget(value); }
  float GetWeaponAngle() const { return weaponAngle; }
  void DamageDealt(float amount) { OnDamageDealt.Raise(amount); }

 private:
  void ShowGlows(bool on);
  float weaponAngle = 0;  // degrees
  float targetWeaponAngle = 90;
  uint32_t mask_ = 0;
};

/// Keeps using another skill (the gun) every physics step while on; the gun's own conditions
/// set the rate of fire.
class ActionAimedGun : public SkillAction {
  TC_COMPONENT(ActionAimedGun, SkillAction)
  Ref<Skill> weapon;
  float lerpSpeed = 0;  // degrees per second
  bool resetAngleOnEnd = false;
  Ref<SceneObject> aimTransform;  // turned to follow the weapon angle; may be empty
  bool weaponActive = false;

  template <class D>
  static void Describe(D& d) {
    SkillAction::Describe(d);
    d.Field("weapon", &ActionAimedGun::weapon);
    d.Field("weaponAngle", &ActionAimedGun::weaponAngle);
    d.Field("targetWeaponAngle", &ActionAimedGun::targetWeaponAngle);
    d.Field("lerpSpeed", &ActionAimedGun::lerpSpeed);
    d.Field("resetAngleOnEnd", &ActionAimedGun::resetAngleOnEnd);
    d.Field("aimTransform", &ActionAimedGun::aimTransform);
    d.Field("weaponActive", &ActionAimedGun::weaponActive);
    d.Method("SetWeaponAngle", &ActionAimedGun::SetWeaponAngle);
  }

  /// The gun's damage reports as the action's own.
  void FirstFrame() override;
  void PhysicsStep() override;
  void Frame() override;

  void Execute() override;
  void Complete() override;
  void SetWeaponAngle(float value) { targetWeaponAngle = WeaponAngleTarget(value); }
  float GetWeaponAngle() const { return weaponAngle; }

 private:
  float weaponAngle = 0;  // degrees
  float targetWeaponAngle = 90;
};

}  // namespace tc
