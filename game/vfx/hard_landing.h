#pragma once
// A landing from height: a shock ring at the feet and a jolt of the camera.
#include "engine/core/component.h"
#include "engine/data/content.h"
#include "game/skills/skill.h"
#include "game/units/ground_checker.h"

namespace tc {

/// Follows the unit's highest point while it is off the ground. Landing at least `minDrop`
/// world units below it spawns `effect` at the ground checker and shakes the camera by
/// `shakePerUnit` for each unit of the drop (at most `maxShake`). The first landing within
/// `smashWindow` seconds of a use of `smash` is the smash coming down instead, from any height:
/// `smashEffect` there and a shake of `smashShake`. Pure looks: the skills' hitboxes do the harm.
class HardLanding : public Component {
  TC_COMPONENT(HardLanding, Component)
  Ref<GroundChecker> groundCheck;  // the unit's when empty
  AssetRef<ObjectTemplate> effect;
  float minDrop = 3;
  float shakePerUnit = 0.06f;
  float maxShake = 0.6f;
  Ref<Skill> smash;
  AssetRef<ObjectTemplate> smashEffect;
  float smashShake = 0.6f;
  float smashWindow = 2;  // seconds from the smash's use to its landing

  template <class D>
  static void Describe(D& d) {
    d.Field("groundCheck", &HardLanding::groundCheck);
    d.Field("effect", &HardLanding::effect);
    d.Field("minDrop", &HardLanding::minDrop);
    d.Field("shakePerUnit", &HardLanding::shakePerUnit);
    d.Field("maxShake", &HardLanding::maxShake);
    d.Field("smash", &HardLanding::smash);
    d.Field("smashEffect", &HardLanding::smashEffect);
    d.Field("smashShake", &HardLanding::smashShake);
    d.Field("smashWindow", &HardLanding::smashWindow);
    d.Field("hardLandings", &HardLanding::hardLandings_);
    d.Field("lastDrop", &HardLanding::lastDrop_);
    d.Field("smashLandings", &HardLanding::smashLandings_);
  }

  void FirstFrame() override;
  /// Tracks the peak while airborne.
  void Frame() override;
  /// The drop of the last landing, ringing or not (world units), 0 before any.
  float LastDrop() const { return lastDrop_; }
  /// Landings so far that rang: from height, and the smash's.
  int HardLandings() const { return hardLandings_; }
  int SmashLandings() const { return smashLandings_; }

 private:
  void Landed();
  float smashLeft_ = 0;  // seconds in which a landing is the smash's
  int hardLandings_ = 0;
  int smashLandings_ = 0;
  bool airborne_ = false;
  float peak_ = 0;
  float lastDrop_ = 0;
};

}  // namespace tc
