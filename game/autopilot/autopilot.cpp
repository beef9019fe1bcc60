#include "game/autopilot/autopilot.h"

#include "game/autopilot/button_watch.h"

#include <cmath>

#include "engine/core/launch_options.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/core/summary.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/autopilot/shop_autopilot.h"
#include "game/battlehud/enable_button_when_skill_ready.h"
#include "game/battlehud/ui_cooldown_cover.h"
#include "game/brains/player_controller_proxy.h"
#include "game/grab/action_grab_throw.h"
#include "game/grab/throwable_unit.h"
#include "game/projectiles/bullet.h"
#include "game/skills/action_laser.h"
#include "game/skills/condition_cooldown.h"
#include "game/skills/skill.h"
#include "game/units/ground_checker.h"
#include "game/units/movement.h"
#include "game/units/unit_base.h"
#include "game/units/unit_energy.h"
#include "game/units/unit_roster.h"

namespace tc {

TC_REGISTER_COMPONENT(Autopilot);

int Autopilot::runsPlayed = 0;
int Autopilot::runsQuit = 0;

namespace {

SceneObject* FindNamed(SceneObject* o, std::string_view name) {
  if (o->name == name && !o->IsMarkedForDestroy()) return o;
  for (SceneObject* c : o->children())
    if (SceneObject* f = FindNamed(c, name)) return f;
  return nullptr;
}

// The ground's layers; with `roofs`, buildings' roofs too (they hold the feet).
uint32_t GroundMask(bool roofs = false) {
  const ProjectSettings& s = ProjectSettings::Current();
  uint32_t mask = 0;
  for (const char* layer : {"Ground", "Platform", "Debris"}) {
    if (!roofs && std::string_view(layer) == "Debris") continue;
    if (int i = s.LayerIndex(layer); i >= 0) mask |= 1u << i;
  }
  return mask;
}

[[maybe_unused]] const bool kSummary = RunSummary::AddProvider("autopilot", [](World& w) -> Json {
  for (Autopilot* a : w.FindAll<Autopilot>())
    if (a->Active())
      return {{"jumps", a->jumps},     {"punches", a->punches}, {"roars", a->roars},
              {"smashes", a->smashes}, {"blocks", a->blocks},   {"grabs", a->grabs},
              {"throws", a->throws},   {"lasers", a->lasers},   {"runsPlayed", Autopilot::runsPlayed},
              {"runsQuit", Autopilot::runsQuit}};
  return nullptr;
});

// Units' bodies: a hero can stand on one.
uint32_t UnitMask() {
  const ProjectSettings& s = ProjectSettings::Current();
  uint32_t mask = 0;
  for (const char* layer : {"Enemy"})
    if (int i = s.LayerIndex(layer); i >= 0) mask |= 1u << i;
  return mask;
}

// A crate or another unit that can be broken: no ground to count on, no wall to jump.
bool Breakable(const Collider2D* c) {
  Rigidbody2D* body = c ? c->attachedRigidbody() : nullptr;
  if (!body) return false;
  const UnitBase* u = body->object().GetComponent<UnitBase>();
  return u && !u->isDead && !u->isInvulnerable;
}

}  // namespace

bool Autopilot::Active() const { return alwaysOn || LaunchOptions::autopilot; }

void Autopilot::FirstFrame() {
  if (!proxy) proxy = world().FindFirst<PlayerControllerProxy>();
  if (!hero)
    for (SceneObject* r : world().roots())
      if (SceneObject* f = FindNamed(r, "Player")) {
        hero = f;
        break;
      }
  for (EnableButtonWhenSkillReady* e : world().FindAll<EnableButtonWhenSkillReady>()) readyButtons_.emplace_back(e);
  for (UICooldownCover* cover : world().FindAll<UICooldownCover>()) cooldownCovers_.emplace_back(cover);
}

void Autopilot::Frame() {
  if (!Active()) return;
  PressPanelButtons();
  if (Time::timeScale <= 0) {
    // Paused by its own give-up: the restart on the pause panel is the way on.
    if (sinceStuck_ >= quitTime) QuitRun();
    return;
  }
  PlayerControllerProxy* p = proxy.Get();
  SceneObject* h = hero.Get();
  if (!p || !h) return;
  sinceJump_ += Time::frameTime;
  sinceAttack_ += Time::frameTime;
  // A player's thumb stays on the run button, unless it is backing out of a corner or waiting
  // at an edge for its legs to be ready for the next jump.
  if (backOff_ > 0) {
    backOff_ -= Time::frameTime;
    p->MoveLeft();
  } else if (!holdBack_) {
    p->MoveRight();
  }
  untilLook_ -= Time::frameTime;
  if (untilLook_ > 0) return;
  untilLook_ = reactionTime;
  Decide(*p, *h);
}

void Autopilot::PressPanelButtons() {
  if (Button* close = closeAdButton.Get(); ButtonShownFor(close, playAgainDelay, adSeen_)) {
    close->Click();
    return;
  }
  continueSeen_.resize(continueButtons.size(), 0.0f);
  for (size_t i = 0; i < continueButtons.size(); ++i)
    if (Button* b = continueButtons[i].Get(); ButtonShownFor(b, readDelay, continueSeen_[i])) {
      b->Click();
      return;
    }
  if (!LaunchOptions::playAgain) return;
  // A session that came through the menus goes on through the shop, where it spends its credits.
  const AutopilotSession* session = world().FindSystem<AutopilotSession>();
  Button* next = session && session->throughShop && shopButton ? shopButton.Get() : playAgainButton.Get();
  if (ButtonShownFor(next, playAgainDelay, resultsSeen_)) {
    ++runsPlayed;
    next->Click();
  }
}

bool Autopilot::QuitRun() {
  Button* pause = pauseButton.Get();
  Button* restart = quitRestartButton.Get();
  if (!pause || !restart) return false;
  // The pause button first; once the panel is up, its restart (the next look presses it).
  if (!restart->object().activeInHierarchy()) {
    if (pause->object().activeInHierarchy() && pause->IsInteractable()) pause->Click();
    return true;
  }
  if (!restart->IsInteractable()) return true;
  ++runsQuit;
  restart->Click();
  return true;
}

void Autopilot::FindView() {
  haveView_ = false;
  if (Camera* cam = Camera::Main(world())) {
    const ProjectSettings& s = ProjectSettings::Current();
    cam->ViewBounds(s.logicalWidth, s.logicalHeight, viewMin_, viewMax_);
    haveView_ = true;
  }
}

bool Autopilot::InView(Vec2 point) const {
  if (!haveView_) return true;
  return point.x >= viewMin_.x && point.x <= viewMax_.x && point.y >= viewMin_.y && point.y <= viewMax_.y;
}

float Autopilot::DistanceToHole(Vec2 feet, float range) const {
  const uint32_t mask = GroundMask(onRoof_);
  const float front = feet.x + heroHalfWidth;
  // A hole: no ground under a stretch ahead too wide to walk over (the seams between blocks are
  // narrower than the feet), looking no further than the screen shows.
  constexpr float kProbeStep = 0.35f;  // world units between looks down
  float holeStart = -1, answer = 1e9f;
  // Takes the next probe's answer: false once the distance is known (in `answer`).
  const auto take = [&](float d, bool ground) {
    if (!ground && holeStart < 0) {
      if (d > range) return false;
      holeStart = d;
    } else if (ground && holeStart >= 0) {
      if (d - holeStart >= walkableGap) {
        answer = holeStart;
        return false;
      }
      holeStart = -1;
    }
    if (holeStart >= 0 && d - holeStart >= walkableGap) {
      answer = holeStart;
      return false;
    }
    return true;
  };
  // Within one look the world stands still and the probes lie on the same points for the same
  // feet, so the second scan of a look reads the first one's answers.
  const bool reuse = memoActive_ && memoFeet_.x == feet.x && memoFeet_.y == feet.y && memoRoof_ == onRoof_;
  if (memoActive_ && !reuse) {
    memoFeet_ = feet;
    memoRoof_ = onRoof_;
    memoGround_.clear();
  }
  const size_t known = memoActive_ ? memoGround_.size() : 0;
  const float top = feet.y + 1.5f;
  probeXs_.clear();
  probeDs_.clear();
  bool inView = true;
  size_t probe = 0;
  for (float d = 0.2f; d <= range + walkableGap; d += kProbeStep, ++probe) {
    const Vec2 from{front + d, top};
    if (!InView(from)) {
      inView = false;
      break;
    }
    if (probe >= known) {
      probeXs_.push_back(from.x);
      probeDs_.push_back(d);
    } else if (!take(d, memoGround_[probe] != 0)) {
      return answer;
    }
  }
  // The probes not cast yet, as far as the screen shows, cast as one row.
  bool settled = false;
  groundRays_.RaycastDown(probeXs_, top, 4.0f, mask, [&](size_t i, const RaycastHit2D& hit) {
    // Crates and roofs break: no ground to count on, unless the hero is up there already.
    const bool ground = hit.collider && (onRoof_ || !Breakable(hit.collider));
    if (memoActive_) memoGround_.push_back(ground ? 1 : 0);
    if (take(probeDs_[i], ground)) return true;
    settled = true;
    return false;
  });
  if (settled || inView) return answer;
  return holeStart >= 0 ? holeStart : 1e9f;
}

bool Autopilot::Lands(Vec2 feet, Vec2 velocity, bool jump) const {
  const Movement* legs = legs_.Get();
  const Rigidbody2D* body = legs ? legs->body.Get() : nullptr;
  if (!legs || !body || body->mass <= 0) return true;
  const float mass = body->mass;
  const float gravity = ProjectSettings::Current().gravity.y * body->gravityScale;
  if (!(gravity < 0)) return true;
  // The hero's own numbers: a purchase or a growth step changes its top speed and jump.
  const float topSpeed = legs->maxSpd * legs->fwdSpdAmp;
  const float push = legs->moveSpd * Time::kFixedDeltaTime / mass;  // the run button's pull, per second
  Vec2 v = velocity;
  if (jump) v.y = (legs->zeroVerticalOnJump ? 0.0f : v.y) + legs->jumpPwr * legs->jumpDir.y / mass;
  v.x += jump ? legs->jumpPwr * legs->jumpDir.x / mass : 0.0f;
  const uint32_t mask = GroundMask(true);
  constexpr float kStep = 1.0f / 30;      // seconds per step of the look
  constexpr float kLongest = 2.5f;        // seconds looked ahead
  constexpr float kKnee = 0.4f;           // world units over the feet: a wall the front runs into
  Vec2 at = feet;
  for (float t = 0; t < kLongest; t += kStep) {
    const Vec2 from = at;
    if (v.x < topSpeed) v.x = std::fmin(topSpeed, v.x + push * kStep);
    at += v * kStep;
    v.y += gravity * kStep;
    // Rising or level, a wall in front stops the run forward (the body falls along it).
    RaycastHit2D wall = arcRays_.Raycast({from.x, from.y + kKnee}, {1, 0}, heroHalfWidth + (at.x - from.x), mask);
    if (wall && !wall.collider->isTrigger && !Breakable(wall.collider)) {
      at.x = std::fmin(at.x, wall.point.x - heroHalfWidth);
      v.x = 0;
    }
    if (v.y >= 0) continue;
    // Coming down: the feet meet ground between where they were and where they are. The middle
    // must come down on it: on an edge with the middle over the hole the hero slides off.
    const Vec2 top{at.x, from.y + 0.05f};
    if (!InView(top)) return false;
    RaycastHit2D hit = arcRays_.Raycast(top, {0, -1}, from.y - at.y + 0.1f, mask);
    if (hit && !hit.collider->isTrigger) return true;
    if (at.y < feet.y - 10) return false;
  }
  return false;
}

bool Autopilot::TerrainCallsForJump(Vec2 feet) const {
  if (DistanceToHole(feet, gapLookAhead) <= gapLookAhead) return true;
  const uint32_t mask = GroundMask();
  const float front = feet.x + heroHalfWidth;
  // A wall or a step up: ground right in front at knee height.
  Vec2 knee{front - 0.05f, feet.y + stepHeight};
  RaycastHit2D hit = groundRays_.Raycast(knee, {1, 0}, 0.6f, mask);
  return hit.collider && !Breakable(hit.collider);
}

bool Autopilot::Ready(const Ref<Skill>& skill) const {
  Skill* s = skill.Get();
  if (!s) return false;
  // What the screen shows: the button faded or not, and the cooldown cover.
  for (const Ref<EnableButtonWhenSkillReady>& ref : readyButtons_)
    if (EnableButtonWhenSkillReady* e = ref.Get(); e && e->skill.Get() == s && e->button) return e->button->interactable;
  for (const Ref<UICooldownCover>& ref : cooldownCovers_)
    if (UICooldownCover* c = ref.Get(); c && c->cooldown && c->cooldown->owner.Get() == s && c->cooldownCover)
      return c->cooldownCover->FillAmount() <= 0.001f;
  return s->CanUse();
}

void Autopilot::Decide(PlayerControllerProxy& p, SceneObject& h) {
  if (!ground_) ground_ = h.GetComponentInChildren<GroundChecker>(true);
  if (!legs_) legs_ = h.GetComponent<Movement>();
  if (!energy_) energy_ = h.GetComponent<UnitEnergy>();
  if (!heroUnit_) heroUnit_ = h.GetComponent<UnitBase>();
  // Whatever it decides below, it lets go of the run button only where it says so: a hold left
  // over from an earlier look would keep the hero standing while it tries everything else.
  holdBack_ = false;
  if (heroUnit_ && heroUnit_->isDead) return;
  FindView();
  // The hole probes of this look may be shared between its scans; none outlive it.
  struct ProbeMemo {
    Autopilot& a;
    explicit ProbeMemo(Autopilot& self) : a(self) {
      a.memoActive_ = true;
      a.memoGround_.clear();
      a.memoFeet_ = {NAN, NAN};
    }
    ~ProbeMemo() { a.memoActive_ = false; }
  } memo(*this);
  const Vec2 feet = h.position().xy();
  // Standing is what the screen shows: feet on something, or no vertical motion (the edge of a
  // crate the ground check has already left).
  constexpr float kStillSpeed = 0.3f;  // world units per second
  Rigidbody2D* body = h.GetComponent<Rigidbody2D>();
  const bool still = body && std::fabs(body->velocity().y) < kStillSpeed;
  const bool grounded = !ground_ || ground_->onGround || still;

  // Caught on an edge or a corner: a player tries a jump.
  constexpr float kProgress = 0.25f;  // world units that count as getting further
  if (feet.x > progressX_ + kProgress) {
    progressX_ = feet.x;
    sinceProgress_ = 0;
    failedJumps_ = 0;
  } else {
    sinceProgress_ += reactionTime;
  }
  // The furthest it has ever been: backing off and coming again does not reset this one.
  if (feet.x > furthestX_ + kProgress) {
    furthestX_ = feet.x;
    sinceStuck_ = 0;
  } else {
    sinceStuck_ += reactionTime;
  }
  const bool stuck = sinceProgress_ >= stuckTime;
  // Nothing has worked for a long while: a player gives this run up, from the pause panel.
  if (sinceStuck_ >= quitTime && QuitRun()) return;
  // Nothing has worked for a while: a player hits whatever holds it, in front or underfoot.
  if (sinceStuck_ >= giveUpTime && grounded && sinceAttack_ >= swingTime) {
    if (Ready(p.smashSkill)) {
      p.Attack5();
      ++smashes;
    } else {
      p.Attack1();
      ++punches;
    }
    sinceAttack_ = 0;
  }
  // On a roof (or a crate) the fists do not reach what holds the hero up; the smash's slam does.
  const RaycastHit2D under = groundRays_.Raycast(feet + Vec2{0, 0.3f}, {0, -1}, 0.8f, GroundMask(true));
  onRoof_ = under.collider && Breakable(under.collider);
  if (onRoof_ && stuck && grounded && Ready(p.smashSkill)) {
    p.Attack5();
    sinceAttack_ = 0;
    ++smashes;
    return;
  }
  constexpr float kGiveUpPunching = 3;  // seconds of punching in place before it tries jumping
  if (stuck && failedJumps_ >= 2) {
    // Jumping did not help: caught by the feet on an edge; step back and come again.
    backOff_ = backOffTime;
    failedJumps_ = 0;
    sinceProgress_ = 0;
    progressX_ = feet.x - 1;
    return;
  }
  // Who is on screen: every live unit of another side that can be hurt.
  int near = 0;
  float nearestAhead = 1e9f;
  bool inReach = false;
  bool grabbableInReach = false;
  bool blocked = false;  // something breakable right in front, or holding the hero up
  const float front = feet.x + heroHalfWidth;
  for (UnitBase* u : world().System<UnitRoster>().units()) {
    if (u == heroUnit_.Get() || u->IsMarkedForDestroy() || u->isDead || u->isInvulnerable || u->affinity == Affinity::Player) continue;
    Vec2 at = u->object().position().xy();
    if (!InView(at)) continue;
    float dx = at.x - front, dy = at.y - feet.y;
    // Below the feet (a crate it stands on) is out of a punch's reach.
    if (dy < -0.5f || dy > 4) continue;
    if (u->affinity == Affinity::Enemy && Vec2::Distance(at, feet) <= smashRadius) ++near;
    if (dx >= -heroHalfWidth * 2 && dx <= punchRange) inReach = true;
    // Worth carrying: a throwable fighter (debris and crates are punched out of the way).
    if (dx >= -0.3f && dx <= grabRange)
      if (const ThrowableUnit* t = u->GetComponent<ThrowableUnit>(); t && t->isWeaponable) grabbableInReach = true;
    if (dx >= -0.3f && dx <= 1.2f) blocked = true;
    if (dx >= -0.3f && dx <= punchRange && sinceProgress_ >= stuckTime) blocked = true;  // a wide one
    if (u->affinity == Affinity::Enemy && dx >= 0) nearestAhead = std::fmin(nearestAhead, dx);
  }

  // A building in front whose foot is below the hero's (it stands on the roof next door) is out
  // of the list above, but it bars the way all the same: a look straight ahead at chest height.
  if (!inReach) {
    constexpr float kChest = 1.5f;  // world units above the feet
    const ProjectSettings& settings = ProjectSettings::Current();
    uint32_t mask = 0;
    for (const char* layer : {"Debris", "Enemy"})
      if (int i = settings.LayerIndex(layer); i >= 0) mask |= 1u << i;
    RaycastHit2D ahead = Physics2D::Raycast({front - 0.05f, feet.y + kChest}, {1, 0}, punchRange, mask);
    if (ahead.collider && Breakable(ahead.collider) && InView(ahead.point)) {
      inReach = true;
      blocked = true;
    }
  }

  // An edge ahead: jump when the legs are ready, else wait at the edge for them.
  const float hole = DistanceToHole(feet, gapCaution);
  // The legs are ready once the last jump is over and no swing of its own holds the hero; a hole
  // is not jumped while a hit is still throwing the hero back, which would cut the jump short.
  const bool jumpReady = sinceJump_ >= jumpRecovery && sinceAttack_ >= swingTime;
  const bool thrownBack = body && body->velocity().x < -kStillSpeed;
  // Waiting at the edge is for feet on the ground: once a jump has lifted the hero, the thumb
  // stays on the run button (the feet are still on the ground for the first frames, and still at
  // the top of the arc), or the hero hops straight up and lands where it stood, again and again.
  // And a player who has waited this long at one spot stops waiting and goes for it.
  const bool rising = body && body->velocity().y > kStillSpeed;
  // Feet on something: the ground check, or a roof or a unit just under them (the check knows
  // only ground and platforms), but not the top of a jump's arc.
  constexpr float kSupport = 0.15f;  // world units under the feet that still hold them
  const bool supported =
      (ground_ && ground_->onGround) ||
      (still && groundRays_.Raycast(feet + Vec2{0, 0.05f}, {0, -1}, 0.05f + kSupport, GroundMask(true) | UnitMask()));
  const bool onFeet = supported && !rising;
  const bool waitedTooLong = sinceStuck_ >= giveUpTime;
  // Where the run takes the hero from here: a jump now, or running off the edge, each as far as
  // its top speed and its jump carry it (a bought pair of legs goes further than the first).
  const Vec2 velocity = body ? body->velocity() : Vec2{};
  const float run = std::fmax(velocity.x, 0.0f);
  const float stopping = gapLookAhead + run * kStopTime;  // how far it runs on once it lets go
  bool jumpLands = true, walkLands = false;
  const bool legsPush = ground_ ? ground_->onGround : grounded;
  if (hole <= stopping) {
    jumpLands = Lands(feet, {run, 0}, true);
    // Off a roof or a crate (no ground the legs push from) the way down is running off the edge.
    constexpr float kOffEdge = 0.7f;  // the feet leave the edge when the middle is this far past it
    if (onRoof_ || !legsPush)
      walkLands = Lands({feet.x + heroHalfWidth + hole + kOffEdge, feet.y}, {std::fmax(run, 1.0f), 0}, false);
  }
  const bool canJump = legsPush && jumpReady && !thrownBack && jumpLands;
  holdBack_ = onFeet && !waitedTooLong && hole <= stopping && !walkLands && !canJump;
  // A jump over a hole is taken when it comes down on ground, or when running off is no better
  // and the hero already stands at the edge.
  const bool standing = std::fabs(velocity.x) < 1;
  const bool holeJump = hole > gapLookAhead || jumpLands || (standing && !walkLands);
  const auto jump = [&] {
    p.Jump();
    ++jumps;
    sinceJump_ = 0;
  };
  if (grounded && jumpReady && !(thrownBack && hole <= gapLookAhead) && holeJump && (walkLands ? hole > gapLookAhead : true) &&
      TerrainCallsForJump(feet)) {
    jump();
  } else if (stuck && !inReach) {
    // Nothing to punch and no way on: jump out of it.
    jump();
    sinceProgress_ = 0;
    ++failedJumps_;
  } else if (stuck && sinceProgress_ >= kGiveUpPunching) {
    // Punching does not clear the way: put the fists down, so the swing ends and a jump can start.
    if (sinceAttack_ >= swingTime) {
      jump();
      sinceProgress_ = 0;
      ++failedJumps_;
    }
    return;
  }

  // Nearing a hole, a player keeps its hands free for the jump unless something bars the way.
  if (hole <= gapCaution && !blocked) return;

  if (near >= smashCrowd && grounded && Ready(p.smashSkill)) {
    p.Attack5();
    sinceAttack_ = 0;
    ++smashes;
    return;
  }

  // Shots closing in on the hero.
  for (Bullet* b : world().FindAll<Bullet>()) {
    if (b->affinity == Affinity::Player) continue;
    Vec2 at = b->object().position().xy();
    Vec2 rel = at - (feet + Vec2{0, 1.5f});
    if (rel.Length() > blockDistance || !InView(at)) continue;
    Rigidbody2D* shot = b->body.Get();
    Vec2 v = shot ? shot->velocity() : Vec2{};
    if (Vec2::Dot(v, rel) < 0 && Ready(p.blockSkill)) {
      p.Attack3();
    sinceAttack_ = 0;
      ++blocks;
      return;
    }
  }

  // Carrying a unit: throw it at what comes, or before the arms tire of it.
  ActionGrabThrow* grab = p.grabThrow.Get();
  Skill* grabSkill = grab ? grab->GetComponentInParent<Skill>() : nullptr;
  const bool holding = grab && grab->grabbedObjectCount > 0;
  if (holding) {
    carried_ += reactionTime;
    if ((nearestAhead <= throwRange || carried_ >= carryTime) && grabSkill && Ready(Ref<Skill>(grabSkill))) {
      p.Attack2();
      sinceAttack_ = 0;
      carried_ = 0;
      ++throws;
      return;
    }
  } else {
    carried_ = 0;
  }
  // Something it can pick up within the hand's reach: grab it instead of punching it.
  if (!holding && grabbableInReach && grabSkill && Ready(Ref<Skill>(grabSkill))) {
    p.Attack2();
    sinceAttack_ = 0;
    ++grabs;
    return;
  }

  if (inReach) {
    p.Attack1();
    sinceAttack_ = 0;
    ++punches;
    return;
  }

  float energy = energy_ && energy_->maxAmount > 0 ? energy_->amount / energy_->maxAmount : 0;
  // A beam in the attack's place (the button shows it): it reaches further and burns buildings
  // too, so it is aimed at anything breakable in line ahead.
  if (const ActionLaser* beam = AttackBeam(p)) {
    if (TargetInLine(feet, beam->laserMaxLength) && energy >= roarEnergy && Ready(p.attackSkill)) {
      p.Attack4();
      sinceAttack_ = 0;
      ++lasers;
    }
    return;
  }
  if (nearestAhead <= roarRange && energy >= roarEnergy && Ready(p.attackSkill)) {
    p.Attack4();
    sinceAttack_ = 0;
    ++roars;
  }
}

const ActionLaser* Autopilot::AttackBeam(const PlayerControllerProxy& p) const {
  const Skill* attack = p.attackSkill.Get();
  if (!attack) return nullptr;
  for (const Ref<SkillAction>& a : attack->actions)
    if (const auto* beam = dynamic_cast<const ActionLaser*>(a.Get())) return beam;
  return nullptr;
}

bool Autopilot::TargetInLine(Vec2 feet, float range) const {
  const float front = feet.x + heroHalfWidth;
  for (UnitBase* u : world().System<UnitRoster>().units()) {
    if (u == heroUnit_.Get() || u->IsMarkedForDestroy() || u->isDead || u->isInvulnerable || u->affinity == Affinity::Player) continue;
    const Vec2 at = u->object().position().xy();
    if (!InView(at)) continue;
    const float dx = at.x - front, dy = at.y - feet.y;
    if (dx >= 0 && dx <= range && dy > -1 && dy < 3) return true;
  }
  return false;
}

}  // namespace tc
