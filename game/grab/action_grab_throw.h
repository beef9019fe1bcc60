#pragma once
// Grab and throw in one action: empty-handed it opens a grab window, holding it throws.
#include <utility>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/data/content.h"
#include "engine/render/trail_renderer.h"
#include "game/skills/skill.h"
#include "game/skills/skill_action.h"
#include "game/units/affinity.h"
#include "game/units/damage.h"
#include "game/units/ground_checker.h"

namespace tc {

class ThrowableUnit;

/// Its object is the grab point and carries the grab hitbox. Executed holding nothing it opens
/// a window of `grabDuration` in which units with a `ThrowableUnit` that the hitbox touches are
/// grabbed (up to `grabLimit`) and others take `cantGrabDamage`; executed holding something it
/// throws everything held. A held weaponable unit becomes the `weaponSwing` skill's action.
class ActionGrabThrow : public SkillAction {
  TC_COMPONENT(ActionGrabThrow, SkillAction)
  Damage grabDamage;      // dealt to each unit as it is grabbed
  Damage cantGrabDamage;  // dealt to units touched in a window that cannot be grabbed
  Affinity affinity = Affinity::Player;  // the grabber's side, from its unit
  Vec2 launchForce;       // throw impulse on the ground, for a grabber facing right
  Vec2 inAirlaunchForce;  // the same in the air
  float grabDelay = 0;     // seconds before the window opens
  float grabDuration = 0;  // seconds the window stays open
  float throwDelay = 0;    // seconds before a throw
  int grabLimit = 1;
  std::vector<Ref<ThrowableUnit>> thrownUnits;  // held, in grab order
  Vec2 throwSpread;  // bounds of the random change to each throw
  int grabbedObjectCount = 0;
  bool isActiveGrab = false;
  AssetRef<ObjectTemplate> hitEffect;      // a cantGrabDamage hit that took hit points
  AssetRef<ObjectTemplate> weakHitEffect;  // one that took none
  Ref<AudioSource> soundPlayer;
  AssetRef<AudioClip> soundClip;         // at Execute
  AssetRef<AudioClip> delayedSoundClip;  // when the delay ends
  Ref<TrailRenderer> trail;              // shown while the window is open
  Ref<GroundChecker> onGroundCheck;      // ground or air throw; may be empty
  Ref<Skill> weaponSwing;  // swings a held unit; its action list is filled and emptied here
  bool isWeaponized = false;
  // Counts for probes and the autopilot's summary.
  int grabs = 0;
  int throws = 0;

  template <class D>
  static void Describe(D& d) {
    SkillAction::Describe(d);
    d.Field("grabDamage", &ActionGrabThrow::grabDamage);
    d.Field("cantGrabDamage", &ActionGrabThrow::cantGrabDamage);
    d.Field("affinity", &ActionGrabThrow::affinity);
    d.Field("launchForce", &ActionGrabThrow::launchForce);
    d.Field("inAirlaunchForce", &ActionGrabThrow::inAirlaunchForce);
    d.Field("grabDelay", &ActionGrabThrow::grabDelay);
    d.Field("grabDuration", &ActionGrabThrow::grabDuration);
    d.Field("throwDelay", &ActionGrabThrow::throwDelay);
    d.Field("grabLimit", &ActionGrabThrow::grabLimit);
    d.Field("thrownUnits", &ActionGrabThrow::thrownUnits);
    d.Field("throwSpread", &ActionGrabThrow::throwSpread);
    d.Field("grabbedObjectCount", &ActionGrabThrow::grabbedObjectCount);
    d.Field("isActiveGrab", &ActionGrabThrow::isActiveGrab);
    d.Field("hitEffect", &ActionGrabThrow::hitEffect);
    d.Field("weakHitEffect", &ActionGrabThrow::weakHitEffect);
    d.Field("soundPlayer", &ActionGrabThrow::soundPlayer);
    d.Field("soundClip", &ActionGrabThrow::soundClip);
    d.Field("delayedSoundClip", &ActionGrabThrow::delayedSoundClip);
    d.Field("trail", &ActionGrabThrow::trail);
    d.Field("onGroundCheck", &ActionGrabThrow::onGroundCheck);
    d.Field("weaponSwing", &ActionGrabThrow::weaponSwing);
    d.Field("isWeaponized", &ActionGrabThrow::isWeaponized);
    d.Field("grabs", &ActionGrabThrow::grabs);
    d.Field("throws", &ActionGrabThrow::throws);
    d.Method("DelayedExecution", &ActionGrabThrow::DelayedExecution);
  }

  /// Takes the grabber's side; hits of `cantGrabDamage` count as the action's damage.
  void FirstFrame() override;
  /// Grab test for a collider entering the hitbox, and every step while it stays.
  void TriggerEnter(Collider2D& other) override;
  void TriggerStay(Collider2D& other) override;

  /// Schedules the grab window (holding nothing) or the throw (holding something).
  void Execute() override;
  /// Closes the window (held units stay held) and raises OnComplete.
  void Complete() override;
  /// Opens the window, or throws everything held and completes.
  void DelayedExecution();
  /// A held weaponable unit broke: it leaves the hands, and the next weaponable one held
  /// becomes the weapon.
  void EjectUnit(ThrowableUnit& unit);

 private:
  void TryGrab(Collider2D& other);
  void ThrowAll();
  void Arm(ThrowableUnit& unit);
  bool Holds(const ThrowableUnit& unit) const;
  void ForgetBreakHandler(ThrowableUnit& unit);
  /// The grabber's facing turns the throw: forces are given for a grabber facing right.
  Vec2 Facing(Vec2 force) const;
  Ref<UnitBase> owner_;
  std::vector<std::pair<Ref<ThrowableUnit>, uint64_t>> breakHandlers_;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "game/grab/throwable_unit.h"
