/*
 * Moves a unit from free to held to thrown. `Grab` switches off its brain and physics response and
 * parents it to the grabber; `Throw` gives it a dynamic body again and launches its bullet. For a
 * weaponable unit, the first frame also links finished swings to wear and its death to
 * `OnUnitBreak`, which `ActionGrabThrow` listens to.
 */
#include "game/grab/throwable_unit.h"

#include <cmath>

#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/units/status_effect_control.h"

namespace tc {

TC_REGISTER_COMPONENT(ThrowableUnit);

void ThrowableUnit::EnsureDefaults() {
  // Runs once, so a reference that becomes empty later is not looked up again.
  if (defaultsFilled_) return;
  defaultsFilled_ = true;
  if (!bulletWhenThrown) bulletWhenThrown = GetComponent<Bullet>();
  if (!body) body = GetComponent<Rigidbody2D>();
  if (!unitBase) unitBase = GetComponent<UnitBase>();
  if (!ai)
    if (StatusEffectControl* status = GetComponent<StatusEffectControl>()) ai = status->brain;
  if (!projectileContainer) projectileContainer = world().FindRoot("Projectiles");
}

void ThrowableUnit::FirstFrame() {
  EnsureDefaults();
  if (!isWeaponable) return;
  if (ActionMeleeAttack* swing = meleeAttack.Get()) swing->OnComplete.Add(this, [this] { UnitTakeDamage(); });
  // This is how a held weapon's death reaches `ActionGrabThrow::EjectUnit`.
  if (UnitBase* u = unitBase.Get()) u->OnDeath.Add(this, [this] { OnUnitBreak.Raise(*this); });
}

void ThrowableUnit::Grab(SceneObject& grabber) {
  // A unit grabbed in the frame it appeared has not had its first frame yet.
  EnsureDefaults();
  // A kinematic body ignores gravity and forces, which would otherwise pull the unit off the
  // grabber.
  if (Rigidbody2D* b = body.Get()) b->SetBodyType(RigidbodyType2D::Kinematic);
  if (Component* brain = ai.Get()) brain->SetEnabled(false);
  if (Component* lock = transformLock.Get()) lock->SetEnabled(false);
  // As triggers they still report overlaps but no longer push anything.
  for (auto& c : collidersToTrigger)
    if (Collider2D* collider = c.Get()) collider->SetTrigger(true);
  SceneObject& self = object();
  self.SetParent(&grabber, true);
  if (SceneObject* grip = anchor.Get()) {
    // The rotation must be set before the offset below, which is turned by the resulting world
    // rotation.
    self.SetLocalRotation(grip->localRotation());
    self.SetLocalPosition({});
    // Along the unit's own axes, so the grip point sits on the grabber.
    const Vec2 scale = self.lossyScale();
    const Vec3 g = grip->localPosition();
    // The offset is the grip's position negated and scaled, then rotated. A grip at {0.5, 0} with
    // scale 2 gives {-1, 0}; at 90 degrees that turns into {0, -1}, cancelling the grip's own {0,
    // 1}.
    const Vec2 along{-g.x * scale.x, -g.y * scale.y};
    const float r = self.rotation() * kDegToRad;
    const Vec2 world{along.x * std::cos(r) - along.y * std::sin(r), along.x * std::sin(r) + along.y * std::cos(r)};
    const Vec3 p = self.position();
    self.SetPosition({p.x + world.x, p.y + world.y, p.z});
  } else {
    self.SetLocalPosition({});
  }
  if (UnitBase* u = unitBase.Get()) u->isInvulnerable = true;
  isHeld = true;
}

void ThrowableUnit::Throw(Vec2 extraThrowForce) {
  EnsureDefaults();
  object().SetParent(projectileContainer.Get(), true);
  if (Rigidbody2D* b = body.Get()) {
    b->SetBodyType(RigidbodyType2D::Dynamic);
    b->freezeRotation = false;
    // Starts the throw from rest, so no earlier motion adds to the launch.
    b->SetVelocity({});
  }
  if (!thrownLayer.empty()) {
    const int layer = ProjectSettings::Current().LayerIndex(thrownLayer);
    // A negative index leaves the unit on its present layer.
    if (layer >= 0) object().layer = layer;
  }
  isHeld = false;
  isThrown = true;
  Bullet* bullet = bulletWhenThrown.Get();
  // Without a bullet the unit is released but not launched.
  if (!bullet) return;
  // Adds to the bullet's own force, so it must come before `Launch`.
  bullet->launchForce += extraThrowForce;
  bullet->SetEnabled(true);
  bullet->Launch();
}

void ThrowableUnit::UnitTakeDamage() {
  if (UnitBase* u = unitBase.Get()) u->TakeDamage(damageTakenPerSwing);
}

}  // namespace tc
