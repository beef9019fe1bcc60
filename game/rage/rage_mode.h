#pragma once
// The hero's rage: a full meter sets off one of four kinds of rage until the drain runs it dry.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/render/trail_renderer.h"
#include "game/modifiers/add_resource_on_deal_damage.h"
#include "game/modifiers/add_resource_on_take_damage.h"
#include "game/projectiles/action_launch_projectile.h"
#include "game/skills/action_melee_attack.h"
#include "game/skills/action_rocket_boost.h"
#include "game/skills/mod_lifesteal.h"
#include "game/skills/skill.h"
#include "game/units/health_regen.h"
#include "game/units/movement.h"
#include "game/units/unit_base.h"
#include "game/units/unit_energy.h"

namespace tc {

/// The run's rage so far, kept by the world so the report outlives a hero removed after a fall.
class RageTally : public WorldSystem {
 public:
  explicit RageTally(World&) {}
  int entered = 0;
  float seconds = 0;
};

/// A hero modifier around its own meter (`energy`). When the meter is full, rage starts: the
/// meter stops filling and drains `energyUseRate` per second, the trails light up in the kind's
/// colours and the kind strengthens the hero:
///   0  hit-point regeneration +1 and armour +2;
///   1  every punch also launches `punchWave`;
///   2  top speed +2, the four melee damages doubled, regeneration +0.5;
///   3  lifesteal +15 per hit, and every punch also boosts forward.
/// Rage ends, undoing exactly what it changed, in the first frame whose drain the meter cannot
/// pay, or when the hero dies in rage.
class RageMode : public Component {
  TC_COMPONENT(RageMode, Component)
  int rageType = 0;  // 0..3; any other kind has only the common effects
  Ref<UnitEnergy> energy;
  float energyUseRate = 0;  // meter per second of rage
  bool rageActive = false;
  std::vector<Ref<TrailRenderer>> rageTrails;
  /// When rage starts.
  SimpleEvent onActivate;
  Ref<AddResourceOnDealDamage> dmgGain;
  Ref<AddResourceOnTakeDamage> hitGain;
  Ref<HealthRegen> regenerator;
  Ref<UnitBase> user;
  Ref<Skill> punch1;
  Ref<Skill> punch2;
  Ref<ActionLaunchProjectile> punchWave;
  Ref<Movement> speed;
  Ref<ActionMeleeAttack> punchAttack1;
  Ref<ActionMeleeAttack> punchAttack2;
  Ref<ActionMeleeAttack> uppercut;
  Ref<ActionMeleeAttack> slam;
  std::vector<Ref<ModLifesteal>> lifesteals;
  Ref<ActionRocketBoost> booster;
  /// What the run reports: rages started and game seconds spent in rage.
  int timesEntered = 0;
  float secondsInRage = 0;

  template <class D>
  static void Describe(D& d) {
    d.Field("rageType", &RageMode::rageType);
    d.Field("energy", &RageMode::energy);
    d.Field("energyUseRate", &RageMode::energyUseRate);
    d.Field("rageActive", &RageMode::rageActive);
    d.Field("rageTrails", &RageMode::rageTrails);
    d.Field("dmgGain", &RageMode::dmgGain);
    d.Field("hitGain", &RageMode::hitGain);
    d.Field("regenerator", &RageMode::regenerator);
    d.Field("user", &RageMode::user);
    d.Field("punch1", &RageMode::punch1);
    d.Field("punch2", &RageMode::punch2);
    d.Field("punchWave", &RageMode::punchWave);
    d.Field("speed", &RageMode::speed);
    d.Field("punchAttack1", &RageMode::punchAttack1);
    d.Field("punchAttack2", &RageMode::punchAttack2);
    d.Field("uppercut", &RageMode::uppercut);
    d.Field("slam", &RageMode::slam);
    d.Field("lifesteals", &RageMode::lifesteals);
    d.Field("booster", &RageMode::booster);
    d.Field("timesEntered", &RageMode::timesEntered);
    d.Field("secondsInRage", &RageMode::secondsInRage);
  }

  /// Starts the run's tally afresh; ends a running rage when the hero dies.
  void FirstFrame() override;
  /// Starts rage on a full meter; drains it, or ends rage when the drain cannot be paid.
  void Frame() override;

  /// Trail colours of each kind (head, tail); other kinds keep the trails' own colours.
  static bool TrailColours(int kind, Color& start, Color& end);

 private:
  void StartRage();
  void EndRage();
  void SetTrails(bool on);
  void AppendToPunches(SkillAction* action);
  void RemoveFromPunches(SkillAction* action);
  void ScaleMelee(float factor);
  void AddRegen(float perSecond);

  float tempDmgGain = 0;
  float tempHitGain = 0;
  int activeKind_ = -1;  // the kind whose effect is on, so a change of rageType mid-rage undoes the right one
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
