#pragma once
// A launched projectile: flies by physics, harms the units it touches, goes after its hits.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/content.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "game/units/affinity.h"
#include "game/units/damage.h"

namespace tc {

class Collider2D;
struct Collision2D;

/// The projectile component. `Launch` gives it its impulse; every unit of another side it
/// touches takes its own `damage` packet once; it is removed (through its `ObjectRemover`) at
/// the landed hit after `penetration` landed hits, or by its timers.
class Bullet : public Component {
  TC_COMPONENT(Bullet, Component)
  Affinity affinity = Affinity::Player;  // set by the launcher; this side is never harmed
  Damage damage;
  int penetration = 0;  // landed hits survived
  Vec2 launchForce;     // impulse at launch
  float launchTorque = 0;
  bool autoRotate = false;  // keep the x axis along the velocity
  bool destroyAfterFirstHit = false;
  float destroyAfterFirstHitDelay = 0;  // seconds
  bool destroyAfterLaunch = false;
  float destroyAfterLaunchTime = 0;  // seconds
  bool autoRefreshDamage = false;    // forget the units hit every autoRefreshTime
  float autoRefreshTime = 0;         // seconds
  bool pulsing = false;              // the y scale swells and shrinks
  Ref<SpriteRenderer> colorEffectSprite;
  Ref<TrailRenderer> trail;
  bool useless = false;  // never harms anything
  bool spawnHitEffectOnSelf = true;
  AssetRef<ObjectTemplate> hitEffect;      // a hit that took hit points
  AssetRef<ObjectTemplate> weakHitEffect;  // a hit that took none
  Ref<Rigidbody2D> body;

  /// Swelling and shrinking speed of a pulsing projectile, scale per second.
  static constexpr float kPulseRate = 0.5f;

  template <class D>
  static void Describe(D& d) {
    d.Field("affinity", &Bullet::affinity);
    d.Field("damage", &Bullet::damage);
    d.Field("penetration", &Bullet::penetration);
    d.Field("launchForce", &Bullet::launchForce);
    d.Field("launchTorque", &Bullet::launchTorque);
    d.Field("autoRotate", &Bullet::autoRotate);
    d.Field("destroyAfterFirstHit", &Bullet::destroyAfterFirstHit);
    d.Field("destroyAfterFirstHitDelay", &Bullet::destroyAfterFirstHitDelay);
    d.Field("destroyAfterLaunch", &Bullet::destroyAfterLaunch);
    d.Field("destroyAfterLaunchTime", &Bullet::destroyAfterLaunchTime);
    d.Field("autoRefreshDamage", &Bullet::autoRefreshDamage);
    d.Field("autoRefreshTime", &Bullet::autoRefreshTime);
    d.Field("pulsing", &Bullet::pulsing);
    d.Field("colorEffectSprite", &Bullet::colorEffectSprite);
    d.Field("trail", &Bullet::trail);
    d.Field("useless", &Bullet::useless);
    d.Field("spawnHitEffectOnSelf", &Bullet::spawnHitEffectOnSelf);
    d.Field("hitEffect", &Bullet::hitEffect);
    d.Field("weakHitEffect", &Bullet::weakHitEffect);
    d.Field("body", &Bullet::body);
    d.Field("shrink", &Bullet::shrink);
    d.Field("maxSize", &Bullet::maxSize);
    d.Field("minSize", &Bullet::minSize);
    d.Field("firstHit", &Bullet::firstHit);
    d.Method("Launch", &Bullet::Launch);
    d.Method("RemoveObject", &Bullet::RemoveObject);
    d.Method("RefreshDamage", &Bullet::RefreshDamage);
  }

  /// Takes its own rigid body.
  void Created() override;
  /// Hits push away from the projectile.
  void FirstFrame() override;
  /// Turning along the velocity, pulsing, then the subclass's own step.
  void Frame() override;
  /// A solid contact: `SolidContact` with the other collider.
  void CollisionEnter(Collision2D& collision) override;
  /// A collider entering the trigger: `TriggerContact` with it.
  void TriggerEnter(Collider2D& other) override;

  /// What a solid contact does; a plain projectile hits the unit of the other collider's body.
  virtual void SolidContact(Collider2D* other);
  /// What a trigger entry does (`other` null: an explosion with nothing touched).
  virtual void TriggerContact(Collider2D* other);
  /// Delivers the packet to one unit and spends penetration on a landed hit.
  virtual void TriggerHit(UnitBase& target);
  /// The same with the place of the hit; nothing calls it, the place is not used.
  virtual void TriggerHit(UnitBase& target, Vec2 location);
  /// Removes the projectile through its `ObjectRemover` (or directly without one).
  virtual void RemoveObject();
  /// Fires: launch impulses, pulsing bounds, timed removal and packet refresh.
  virtual void Launch();
  /// The subclass's step, every frame.
  virtual void UpdateExtension() {}

  /// Forgets the units hit, so each can be hit again.
  void RefreshDamage() { damage.Reset(); }
  /// Tints the effect sprite and both ends of the trail (keeping the trail's fade).
  void SetColorEffect(Color color);
  /// The same with the colour of a side.
  void SetColorEffect(Affinity side);

 protected:
  /// Adds the launch impulses and sets the pulsing bounds around the current x scale.
  void LaunchImpulses();
  void SpawnEffect(float result, Vec3 where);

  float maxSize = 0;
  float minSize = 0;

 private:
  bool shrink = false;
  bool firstHit = true;
};

}  // namespace tc
