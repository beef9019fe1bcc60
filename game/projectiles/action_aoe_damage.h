#pragma once
// An instant blast around the action's position.
#include "engine/data/content.h"
#include "game/skills/skill_action.h"
#include "game/units/affinity.h"
#include "game/units/damage.h"

namespace tc {

/// Harms every unit of another side with a body inside `explosionRadius`, once for the life of
/// its packet (it is never reset), then completes.
class ActionAoeDamage : public SkillAction {
  TC_COMPONENT(ActionAoeDamage, SkillAction)
  float explosionRadius = 0;  // world units
  Damage damage;
  Affinity owner = Affinity::Player;  // the owning unit's side
  AssetRef<ObjectTemplate> hitEffect;
  AssetRef<ObjectTemplate> weakHitEffect;
  AssetRef<ObjectTemplate> explosionEffect;
  int hits = 0;  // landed hits, for probes

  template <class D>
  static void Describe(D& d) {
    SkillAction::Describe(d);
    d.Field("explosionRadius", &ActionAoeDamage::explosionRadius);
    d.Field("damage", &ActionAoeDamage::damage);
    d.Field("owner", &ActionAoeDamage::owner);
    d.Field("hitEffect", &ActionAoeDamage::hitEffect);
    d.Field("weakHitEffect", &ActionAoeDamage::weakHitEffect);
    d.Field("explosionEffect", &ActionAoeDamage::explosionEffect);
    d.Field("hits", &ActionAoeDamage::hits);
  }

  /// Takes the owning unit's side.
  void FirstFrame() override;
  /// The blast, then Complete.
  void Execute() override;
  void Complete() override { OnComplete.Raise(); }
};

}  // namespace tc
