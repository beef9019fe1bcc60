#pragma once
// A projectile that explodes and harms every unit within a radius.
#include "engine/data/content.h"
#include "game/projectiles/bullet.h"

namespace tc {

/// On a contact, harms every unit with a body within `explosionRadius` (each once per
/// projectile), shows `explosionEffect` sized to the blast, and spends penetration. With
/// `explodeOnHitOnly` it explodes only on units, and a trigger entry that harms nobody does
/// nothing at all.
class BulletArea : public Bullet {
  TC_COMPONENT(BulletArea, Bullet)
  float explosionRadius = 0;  // world units
  AssetRef<ObjectTemplate> explosionEffect;
  bool explodeOnHitOnly = false;

  template <class D>
  static void Describe(D& d) {
    Bullet::Describe(d);
    d.Field("explosionRadius", &BulletArea::explosionRadius);
    d.Field("explosionEffect", &BulletArea::explosionEffect);
    d.Field("explodeOnHitOnly", &BulletArea::explodeOnHitOnly);
    d.Field("hitCount", &BulletArea::hitCount);
  }

  /// Explodes; the effect shows and penetration is spent whoever was harmed.
  void SolidContact(Collider2D* other) override;
  /// Explodes; with `explodeOnHitOnly`, only a blast that harmed someone goes on.
  void TriggerContact(Collider2D* other) override;
  /// Harms one unit of the blast and counts it; spends no penetration.
  void TriggerHit(UnitBase& target) override;
  using Bullet::TriggerHit;

  /// Units harmed by the latest blast.
  int HitCount() const { return hitCount; }

 private:
  void Contact(Collider2D* other, bool trigger);
  int hitCount = 0;
};

}  // namespace tc
