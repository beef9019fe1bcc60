/*
 * Drives two held weapons, a beam and a gun, which share the same way of turning a weapon angle.
 * SetWeaponAngle only stores a target; Frame steps the angle towards it and rotates the aim object
 * to match. Execute and Complete flip the active flag that Frame and PhysicsStep test first, so
 * nothing turns or fires while it is off. The beam's FirstFrame has to come before its first step,
 * as it builds the ray's layer mask.
 */
#include "game/skills/action_laser.h"

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "game/units/unit_base.h"

namespace tc {

TC_REGISTER_COMPONENT(ActionLaser);
TC_REGISTER_COMPONENT(ActionAimedGun);

// For example 300 and -10 give 0, 200 and 270 give 180, and 135 stays 135.
float WeaponAngleTarget(float value) {
  if (value > 270 || value < 0) return 0;
  if (value > 180) return 180;
  return value;
}

// At 100 degrees per second and a 0.02 s frame the step is 2: from 95 towards 90 the angle goes
// 93, 91, then 89 and back to 91, so it can rest within a step of the target.
void TurnWeaponAngle(float& angle, float target, float lerpSpeed, float frameTime) {
  // A step that passes the target from above is undone by the second test in the same frame.
  if (angle > target) angle -= lerpSpeed * frameTime;
  if (target > angle) angle += lerpSpeed * frameTime;
}

namespace {

void AimAt(const Ref<SceneObject>& aim, float weaponAngle) {
  // Angle 90 leaves the object unrotated, 0 turns it by 90 and 180 by -90.
  if (SceneObject* o = aim.Get()) o->SetLocalRotation(90 - weaponAngle);
}

}  // namespace

void ActionLaser::FirstFrame() {
  if (UnitBase* owner = GetComponentInParent<UnitBase>()) affinity = owner->affinity;
  damage.OnDealDamage.Add(this, [this](float amount) { DamageDealt(amount); });
  // Burns name the beam, and push away from it.
  damage.source = &object();
  const ProjectSettings& settings = ProjectSettings::Current();
  // One bit per layer index, so layer 3 adds 8; an unknown name is warned about and adds nothing.
  mask_ = 0;
  for (const std::string& name : hitLayers) {
    const int index = settings.LayerIndex(name);
    if (index < 0)
      Log::Warning("ActionLaser on {}: hitLayers names '{}', which is not a layer of the project", object().Path(), name);
    else
      mask_ |= 1u << index;
  }
  if (!laserSound || !laserParticles)
    Log::Warning("ActionLaser on {}: the beam has no {}", object().Path(), laserSound ? "particles" : "sound");
  AimAt(aimTransform, weaponAngle);
}

void ActionLaser::ShowGlows(bool on) {
  if (SceneObject* o = laserEnd.Get()) o->SetActive(on);
  if (SceneObject* o = baseGlow.Get()) o->SetActive(on);
}

void ActionLaser::Execute() {
  if (LineRenderer* l = line.Get()) l->SetEnabled(true);
  laserActive = true;
  ShowGlows(true);
  if (AudioSource* s = laserSound.Get()) s->Play();
  if (ParticleSystem* p = laserParticles.Get()) p->Play();
  OnExecute.Raise();
}

void ActionLaser::Complete() {
  laserActive = false;
  if (LineRenderer* l = line.Get()) l->SetEnabled(false);
  ShowGlows(false);
  if (resetLaserOnEnd) {
    // Both are set, or the next Execute would turn back towards the old target.
    weaponAngle = targetWeaponAngle = 90;
    AimAt(aimTransform, weaponAngle);
  }
  if (AudioSource* s = laserSound.Get()) s->Stop();
  if (ParticleSystem* p = laserParticles.Get()) p->Stop();
  OnComplete.Raise();
}

void ActionLaser::PhysicsStep() {
  if (!laserActive) return;
  const Vec2 origin = object().position().xy();
  Vec2 dir = object().TransformDirection({1, 0});
  const float n = dir.Length();
  dir = n > 0 ? dir / n : Vec2{1, 0};
  float length = laserMaxLength;
  UnitBase* target = nullptr;
  if (laserMaxLength > 0)
    if (RaycastHit2D hit = Physics2D::Raycast(origin, dir, laserMaxLength, mask_)) {
      length = (hit.point - origin).Length();
      // The collider may sit on a child of the unit, hence the search through its parents.
      target = hit.collider->object().GetComponentInParent<UnitBase>();
    }
  beamLength = length;
  if (LineRenderer* l = line.Get()) {
    if (l->positionCount() < 2) l->SetPositionCount(2);
    l->SetPosition(0, {0, 0, 0});
    l->SetPosition(1, {length, 0, 0});
  }
  if (SceneObject* end = laserEnd.Get()) {
    const Vec3 p = end->localPosition();
    end->SetLocalPosition({length, p.y, p.z});
  }
  // A unit of the beam's own side still stops it but takes no damage. A result of 0 counts as a
  // burn, -1 does not.
  if (target && target->affinity != affinity && damage.Apply(*target) > -1) ++burns;
  // A new step may burn the same unit again.
  damage.Reset();
}

void ActionLaser::Frame() {
  if (!laserActive) return;
  TurnWeaponAngle(weaponAngle, targetWeaponAngle, lerpSpeed, Time::frameTime);
  AimAt(aimTransform, weaponAngle);
}

void ActionAimedGun::FirstFrame() {
  if (Skill* gun = weapon.Get()) gun->OnDamageDealt.Add(this, [this](float amount) { OnDamageDealt.Raise(amount); });
  AimAt(aimTransform, weaponAngle);
}

void ActionAimedGun::Execute() {
  weaponActive = true;
  OnExecute.Raise();
}

void ActionAimedGun::Complete() {
  weaponActive = false;
  if (resetAngleOnEnd) {
    weaponAngle = targetWeaponAngle = 90;
    AimAt(aimTransform, weaponAngle);
  }
  OnComplete.Raise();
}

void ActionAimedGun::PhysicsStep() {
  if (!weaponActive) return;
  if (Skill* gun = weapon.Get()) gun->Use();
}

void ActionAimedGun::Frame() {
  if (!weaponActive) return;
  TurnWeaponAngle(weaponAngle, targetWeaponAngle, lerpSpeed, Time::frameTime);
  AimAt(aimTransform, weaponAngle);
}

}  // namespace tc
