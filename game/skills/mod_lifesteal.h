#pragma once
// Heals a unit from the damage its skill deals.
#include "engine/core/component.h"
#include "game/skills/skill.h"
#include "game/units/number_type.h"
#include "game/units/unit_base.h"

namespace tc {

/// Each time the skill reports damage, heals `target` by `healAmount` (a fixed amount per hit),
/// or by `healAmount` percent of the damage reported; only while enabled.
class ModLifesteal : public Component {
  TC_COMPONENT(ModLifesteal, Component)
  Ref<UnitBase> target;  // the unit healed; defaults to the nearest unit up the hierarchy
  Ref<Skill> skill;      // defaults to the skill on the same object
  float healAmount = 0;
  NumberType regenType = NumberType::Numeric;

  template <class D>
  static void Describe(D& d) {
    d.Field("target", &ModLifesteal::target);
    d.Field("skill", &ModLifesteal::skill);
    d.Field("healAmount", &ModLifesteal::healAmount);
    d.Field("regenType", &ModLifesteal::regenType);
    d.Method("Heal", &ModLifesteal::Heal);
  }

  /// Finds unit and skill (warning when either is missing) and listens to the skill.
  void FirstFrame() override;
  /// The heal for one report of `dealt` damage.
  void Heal(float dealt);
};

}  // namespace tc
