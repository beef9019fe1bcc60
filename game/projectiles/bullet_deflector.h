#pragma once
// Deflection: projectiles of the other side sent back faster, steeper, harder and recoloured.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite_renderer.h"
#include "game/projectiles/bullet.h"
#include "game/skills/skill_action.h"
#include "game/units/affinity.h"

namespace tc {

/// A trigger on its own object that, while active, turns every entering projectile of another
/// side to `userAffinity`, once per activation.
class BulletDeflector : public Component {
  TC_COMPONENT(BulletDeflector, Component)
  Affinity userAffinity = Affinity::Player;  // the side projectiles are turned to
  bool isActive = false;
  Vec2 deflectForce;               // world-space impulse added to a deflected projectile
  float bulletExtraGravity = 0;    // added to its gravity scale
  float bulletDamageAmplification = 1;  // factor on its packet's damage
  std::vector<Ref<Bullet>> hitTargets;  // deflected during this activation
  /// Projectiles deflected so far, for probes.
  int deflected = 0;

  template <class D>
  static void Describe(D& d) {
    d.Field("userAffinity", &BulletDeflector::userAffinity);
    d.Field("isActive", &BulletDeflector::isActive);
    d.Field("deflectForce", &BulletDeflector::deflectForce);
    d.Field("bulletExtraGravity", &BulletDeflector::bulletExtraGravity);
    d.Field("bulletDamageAmplification", &BulletDeflector::bulletDamageAmplification);
    d.Field("hitTargets", &BulletDeflector::hitTargets);
    d.Field("deflected", &BulletDeflector::deflected);
    d.Method("Activate", &BulletDeflector::Activate);
    d.Method("Deactivate", &BulletDeflector::Deactivate);
  }

  /// Deflects an entering projectile while active.
  void TriggerEnter(Collider2D& other) override;

  /// On, with the trigger enabled.
  void Activate();
  /// Off, trigger disabled, memory of this activation forgotten.
  void Deactivate();
  /// Sends `bullet` back: damage amplified, side changed, horizontal speed reversed and doubled,
  /// heavier, pushed by `deflectForce`, tinted with its new side's colour. Its packet keeps the
  /// units it already hit.
  void Deflect(Bullet& bullet);
};

/// Deflection on command for `duration` seconds, through a `BulletDeflector`.
class ActionDeflect : public SkillAction {
  TC_COMPONENT(ActionDeflect, SkillAction)
  float duration = 0;  // seconds
  Ref<BulletDeflector> deflector;
  Ref<SceneObject> visualEffect;  // shown while deflecting

  template <class D>
  static void Describe(D& d) {
    SkillAction::Describe(d);
    d.Field("duration", &ActionDeflect::duration);
    d.Field("deflector", &ActionDeflect::deflector);
    d.Field("visualEffect", &ActionDeflect::visualEffect);
  }

  /// Deflector on, effect shown, completion scheduled.
  void Execute() override;
  /// Deflector off, effect hidden, OnComplete.
  void Complete() override;
};

/// A passive chance to deflect each projectile of another side that enters its trigger,
/// with a flash of `deflectEffect`; it forgets what it deflected every `resetCooldown`.
class AutoDeflector : public Component {
  TC_COMPONENT(AutoDeflector, Component)
  float deflectChance = 0;  // 0 to 1
  Ref<BulletDeflector> deflector;
  Affinity userAffinity = Affinity::Player;
  Ref<SpriteRenderer> deflectEffect;  // flashed on each deflection
  float effectDuration = 0.3f;        // seconds the flash takes to fade
  float currentEffectAlpha = 0;
  std::vector<Ref<Bullet>> hitTargets;
  float resetCooldown = 1;  // seconds between clearings of hitTargets

  template <class D>
  static void Describe(D& d) {
    d.Field("deflectChance", &AutoDeflector::deflectChance);
    d.Field("deflector", &AutoDeflector::deflector);
    d.Field("userAffinity", &AutoDeflector::userAffinity);
    d.Field("deflectEffect", &AutoDeflector::deflectEffect);
    d.Field("effectDuration", &AutoDeflector::effectDuration);
    d.Field("currentEffectAlpha", &AutoDeflector::currentEffectAlpha);
    d.Field("hitTargets", &AutoDeflector::hitTargets);
    d.Field("resetCooldown", &AutoDeflector::resetCooldown);
    d.Field("currentResetCooldown", &AutoDeflector::currentResetCooldown);
  }

  /// The draw for an entering projectile.
  void TriggerEnter(Collider2D& other) override;
  /// Fades the flash; forgets the deflected projectiles every `resetCooldown`.
  void Frame() override;

 private:
  float currentResetCooldown = 0;
};

/// True for a collider whose object deflects projectiles (a `BulletDeflector` or an enabled
/// `AutoDeflector`): touching it is not a hit for a projectile.
bool IsDeflectorArea(const Collider2D& collider);

}  // namespace tc
