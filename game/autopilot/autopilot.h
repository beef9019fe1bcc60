#pragma once
// A brain that plays the run as a fair player would: it presses the same buttons, through the
// on-screen controls' proxy, and looks only at what the screen shows.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/static_rays.h"

namespace tc {

class SceneObject;
class PlayerControllerProxy;
class GroundChecker;
class Movement;
class UnitEnergy;
class UnitBase;
class Skill;
class Collider2D;
class Button;
class EnableButtonWhenSkillReady;
class UICooldownCover;
class ActionLaser;

/// Drives the runner hero when the game was started with --autopilot (or when `alwaysOn`):
/// runs right, jumps gaps and steps it sees, punches what is in reach, roars at enemies ahead,
/// smashes crowds and blocks shots that come at it. It never reads the random generator or
/// terrain beyond the view; skill readiness comes from the buttons and cooldown covers.
class Autopilot : public Component {
  TC_COMPONENT(Autopilot, Component)
  Ref<PlayerControllerProxy> proxy;  // empty: the one in the scene
  Ref<SceneObject> hero;             // empty: the object named "Player"
  bool alwaysOn = false;             // drive without the command line's flag
  Ref<Button> playAgainButton;       // the game-over panel's restart, pressed when asked to play on
  Ref<Button> shopButton;            // the game-over panel's shop, pressed instead when playing through the menus
  float playAgainDelay = 1.5f;       // real seconds it looks at the results before pressing it
  Ref<Button> closeAdButton;         // the advertisement's close button, pressed once it can be
  std::vector<Ref<Button>> continueButtons;  // buttons that let the game go on (a tutorial card's CONTINUE)
  float readDelay = 0.6f;            // real seconds it reads such a card before pressing on
  float heroHalfWidth = 0.9f;        // world units from the hero's middle to its front
  float gapLookAhead = 1.2f;         // world units past the front where missing ground means jump
  float walkableGap = 1.5f;          // world units: holes narrower than this are walked over
  float gapCaution = 8.0f;           // world units: with a hole this close it starts no attack
  float stepHeight = 0.35f;          // world units: a wall at least this high ahead means jump
  float punchRange = 2.6f;           // world units from the front
  float roarRange = 9;               // world units ahead
  float roarEnergy = 0.45f;          // fraction of the energy bar kept before roaring
  int smashCrowd = 3;                // units near the hero that call for a smash
  float smashRadius = 5;             // world units
  float grabRange = 2.6f;             // world units from the front: a throwable unit this close is picked up
  float throwRange = 12;             // world units ahead: a carried unit is thrown at an enemy this close
  float carryTime = 2.5f;            // seconds it carries a unit at most before throwing it anyway
  float blockDistance = 3.5f;        // world units: a shot this close and closing gets blocked
  float reactionTime = 0.08f;        // seconds between looks at the screen, as a person's reaction
  float stuckTime = 0.6f;            // seconds without forward progress before it tries a jump anyway
  float backOffTime = 0.35f;         // seconds it walks back when jumping did not free it
  float jumpRecovery = 0.65f;        // seconds after pressing jump before it counts on jumping again
  float swingTime = 0.6f;            // seconds after starting an attack before the hero can jump again
  /// Seconds of running on after letting go of the run button, before the legs brake the hero.
  static constexpr float kStopTime = 0.15f;
  float giveUpTime = 12;             // seconds without getting further before it stops waiting at edges
                                     // and hits whatever holds it
  float quitTime = 45;               // seconds without getting further before it restarts the run
  Ref<Button> pauseButton;           // the HUD's pause button, for giving a stuck run up
  Ref<Button> quitRestartButton;     // the pause panel's restart

  // Runs ended while it played, over the whole process (the autopilot is remade with each run).
  static int runsPlayed;
  // Runs it gave up from the pause panel after getting nowhere for `quitTime`.
  static int runsQuit;

  // What it did, for the run's summary.
  int jumps = 0;
  int punches = 0;
  int roars = 0;
  int smashes = 0;
  int blocks = 0;
  int grabs = 0;
  int throws = 0;
  int lasers = 0;

  template <class D>
  static void Describe(D& d) {
    d.Field("proxy", &Autopilot::proxy);
    d.Field("hero", &Autopilot::hero);
    d.Field("alwaysOn", &Autopilot::alwaysOn);
    d.Field("playAgainButton", &Autopilot::playAgainButton);
    d.Field("shopButton", &Autopilot::shopButton);
    d.Field("playAgainDelay", &Autopilot::playAgainDelay);
    d.Field("closeAdButton", &Autopilot::closeAdButton);
    d.Field("continueButtons", &Autopilot::continueButtons);
    d.Field("readDelay", &Autopilot::readDelay);
    d.Field("heroHalfWidth", &Autopilot::heroHalfWidth);
    d.Field("gapLookAhead", &Autopilot::gapLookAhead);
    d.Field("walkableGap", &Autopilot::walkableGap);
    d.Field("gapCaution", &Autopilot::gapCaution);
    d.Field("stepHeight", &Autopilot::stepHeight);
    d.Field("punchRange", &Autopilot::punchRange);
    d.Field("roarRange", &Autopilot::roarRange);
    d.Field("roarEnergy", &Autopilot::roarEnergy);
    d.Field("smashCrowd", &Autopilot::smashCrowd);
    d.Field("smashRadius", &Autopilot::smashRadius);
    d.Field("grabRange", &Autopilot::grabRange);
    d.Field("throwRange", &Autopilot::throwRange);
    d.Field("carryTime", &Autopilot::carryTime);
    d.Field("blockDistance", &Autopilot::blockDistance);
    d.Field("reactionTime", &Autopilot::reactionTime);
    d.Field("stuckTime", &Autopilot::stuckTime);
    d.Field("backOffTime", &Autopilot::backOffTime);
    d.Field("jumpRecovery", &Autopilot::jumpRecovery);
    d.Field("swingTime", &Autopilot::swingTime);
    d.Field("giveUpTime", &Autopilot::giveUpTime);
    d.Field("quitTime", &Autopilot::quitTime);
    d.Field("pauseButton", &Autopilot::pauseButton);
    d.Field("quitRestartButton", &Autopilot::quitRestartButton);
    d.Field("jumps", &Autopilot::jumps);
    d.Field("punches", &Autopilot::punches);
    d.Field("roars", &Autopilot::roars);
    d.Field("smashes", &Autopilot::smashes);
    d.Field("blocks", &Autopilot::blocks);
    d.Field("grabs", &Autopilot::grabs);
    d.Field("throws", &Autopilot::throws);
    d.Field("lasers", &Autopilot::lasers);
  }

  /// True when it drives: the launch asked for it, or `alwaysOn`.
  bool Active() const;
  /// Finds the proxy and the hero it reads.
  void FirstFrame() override;
  /// Holds right every frame; looks and decides every `reactionTime` seconds.
  void Frame() override;

  /// Whether the ground in view ahead of the hero's front has a hole or a wall to jump. A
  /// breakable unit in the way (a crate) is no wall: it gets punched.
  bool TerrainCallsForJump(Vec2 feet) const;
  /// World units from the hero's front to the first hole in view within `range`, or a huge number.
  float DistanceToHole(Vec2 feet, float range) const;
  /// Whether the hero, leaving from `feet` at `velocity` (with a jump when `jump`) and holding
  /// the run button, comes down on ground it can stand on, as its legs, its top speed and gravity
  /// carry it. What the screen shows decides: ground out of view is not counted on.
  bool Lands(Vec2 feet, Vec2 velocity, bool jump) const;

 private:
  void Decide(PlayerControllerProxy& p, SceneObject& h);
  bool Ready(const Ref<Skill>& skill) const;
  /// The beam the attack button fires, when a purchase put one in the attack's place.
  const ActionLaser* AttackBeam(const PlayerControllerProxy& p) const;
  /// Something breakable of another side ahead, within `range` and at the beam's height.
  bool TargetInLine(Vec2 feet, float range) const;
  bool InView(Vec2 point) const;
  void FindView();
  /// Closes an advertisement once it can be closed and, when the launch asked to play on, presses
  /// restart once the results have been on screen.
  void PressPanelButtons();
  /// Gives the run up: the pause button, then the pause panel's restart. False without them.
  bool QuitRun();

  Ref<GroundChecker> ground_;
  Ref<Movement> legs_;
  Ref<UnitEnergy> energy_;
  Ref<UnitBase> heroUnit_;
  float untilLook_ = 0;
  float progressX_ = -1e30f;  // the furthest x the hero reached
  float sinceProgress_ = 0;   // seconds since it last got further
  float furthestX_ = -1e30f;  // the furthest x it ever reached in this run
  float sinceStuck_ = 0;      // seconds since it last passed furthestX_
  int failedJumps_ = 0;       // jumps tried while stuck, since the last progress
  float backOff_ = 0;         // seconds of walking back still to do
  float sinceJump_ = 1e9f;    // seconds since it last pressed jump
  float carried_ = 0;  // seconds the current unit has been carried
  float sinceAttack_ = 1e9f;  // seconds since it last started an attack
  bool holdBack_ = false;     // a hole ahead and no jump yet: let go of the run button
  bool onRoof_ = false;       // standing on something breakable (a building, a crate)
  Vec2 viewMin_, viewMax_;
  bool haveView_ = false;
  // Hole probes already cast in the look under way (ground or not, in probe order), for the feet
  // they were cast from (and whether from a roof); only while Decide runs.
  bool memoActive_ = false;
  mutable Vec2 memoFeet_;
  mutable bool memoRoof_ = false;
  mutable std::vector<char> memoGround_;
  // The ground it looks at stands still between looks: its rays are answered from the shapes
  // found there (one set along the ground ahead, one along a jump's arc).
  mutable StaticRays groundRays_{{12, 4}};
  mutable StaticRays arcRays_{{16, 8}};
  mutable std::vector<float> probeXs_, probeDs_;  // a row of hole probes: where, how far ahead
  // The skill buttons' readiness signs on screen, found once: the HUD lives as long as the run.
  std::vector<Ref<EnableButtonWhenSkillReady>> readyButtons_;
  std::vector<Ref<UICooldownCover>> cooldownCovers_;
  float resultsSeen_ = 0;  // real seconds the restart button has been there to press
  float adSeen_ = 0;       // real seconds the ad's close button has been there to press
  std::vector<float> continueSeen_;  // the same, per continue button
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
#include "game/brains/player_controller_proxy.h"
#include "engine/ui/button.h"
