// A frame of the run scene at 300 live units, headless: the real "Endless" scene with the hero,
// its terrain and the scene's own units, topped up to 300 with enemies and buildings from their
// templates, spread over the ground ahead of the hero, and kept at 300 between frames (untimed)
// while the run's own spawners stand still. Each frame is timed whole (logic and physics) and
// its physics step on its own; a bare Box2D world that mirrors the scene's bodies
// (same bodies, shapes, types, filters, poses, velocities and sleep) is stepped as often as the
// frame stepped, from where the scene stood before the frame and after it ran (so both worlds
// step after other work), with the same time step and iterations. The mirror is made before the
// warm-up and lives through it beside the scene, so both worlds have the same history (a copy
// made afresh steps faster: its bodies and contacts lie in memory in the order they are walked;
// its figures are printed too). The run frame's last line is the ratio
// of the run frame to those bare steps. The crowd frames do the same at 1,000 and 2,000 live
// units with the hero invulnerable (a crowd that size would end the run), and print the same
// ratio for each as crowd-frame-ratio.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/options.h"
#include "app/run.h"
#include "bench/box2d_copy.h"
#include "bench/median_reporter.h"
#include "bench/run_scene.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_world2d.h"
#include "engine/platform/services.h"
#include "engine/platform/settings_store.h"
#include "game/skills/action_laser.h"
#include "game/spawning/enemy_spawner_servant.h"
#include "game/terrain/environment_builder_servant.h"
#include "game/units/unit_base.h"
#include "game/units/unit_roster.h"

namespace tc {
namespace {

constexpr int kLiveUnits = 300;
constexpr int kWarmupFrames = 120;   // units land, pick their target and start walking and firing
constexpr int kTimedFrames = 300;    // five seconds of the fight
constexpr int kRepetitions = 5;
// The physics layer's own settings, so the bare world steps alike.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Two systems around the physics system (order -100) time its step without touching it.
struct PhysicsTimes {
  Clock::time_point began;
  double seconds = 0;     // our layer's steps, Box2D included
  double box2dMs = 0;     // Box2D's own Step inside them, by its profile
  long steps = 0;
};
class PhysicsStepStart : public WorldSystem {
 public:
  explicit PhysicsStepStart(World&) {}
  void Step(float) override { times.began = Clock::now(); }
  int Order() const override { return -101; }
  PhysicsTimes times;
};
class PhysicsStepEnd : public WorldSystem {
 public:
  explicit PhysicsStepEnd(World& world)
      : start_(world.System<PhysicsStepStart>()), physics_(world.System<PhysicsWorld2D>()) {}
  void Step(float) override {
    PhysicsTimes& t = start_.times;
    t.seconds += Seconds(t.began, Clock::now());
    t.box2dMs += physics_.box2d().GetProfile().step;
    ++t.steps;
  }
  int Order() const override { return -99; }

 private:
  PhysicsStepStart& start_;
  PhysicsWorld2D& physics_;
};

/// The run scene at a number of live units, with the stopwatch around its physics step.
struct TimedRunScene : bench::RunScene {
  PhysicsWorld2D* physics = nullptr;
  PhysicsStepStart* stopwatch = nullptr;

  TimedRunScene(int liveUnits, bool invulnerableHero)
      : bench::RunScene(Options{}, liveUnits) {
    physics = &world->System<PhysicsWorld2D>();
    stopwatch = &world->System<PhysicsStepStart>();
    world->System<PhysicsStepEnd>();
    if (SceneObject* hero = world->FindRoot("Player"); hero && invulnerableHero)
      if (auto* unit = hero->GetComponent<UnitBase>()) unit->isInvulnerable = true;
  }
};

/// A plain Box2D world kept a copy of another's bodies: before each use it copies what changed
/// since the last (bodies made or gone, fixtures rebuilt, mass, type) and every body's enabled
/// and awake state, pose and velocity, so its step does the work the other's next step does.
class BareMirror {
 public:
  explicit BareMirror(b2World& source) : source_(source), bare_(source.GetGravity()) {}

  void Sync() {
    ++generation_;
    bare_.SetGravity(source_.GetGravity());
    for (b2Body* b = source_.GetBodyList(); b; b = b->GetNext()) {
      Signature(*b, sig_);
      auto [it, fresh] = copies_.try_emplace(b);
      Copy& c = it->second;
      if (fresh || c.signature != sig_) {
        if (c.body) bare_.DestroyBody(c.body);
        c.body = Clone(*b);
        c.signature = sig_;
      }
      c.generation = generation_;
      Follow(*b, *c.body);
    }
    std::erase_if(copies_, [this](auto& entry) {
      if (entry.second.generation == generation_) return false;
      bare_.DestroyBody(entry.second.body);
      return true;
    });
  }
  void Step(float dt) { StepBare(bare_, dt, kVelocityIterations, kPositionIterations); }
  int BodyCount() const { return bare_.GetBodyCount(); }
  int ContactCount() const { return bare_.GetContactCount(); }

 private:
  struct Copy {
    b2Body* body = nullptr;
    std::vector<float> signature;
    uint64_t generation = 0;
  };

  // What a copy is made from; a change means a new copy. Floats, ids and bits alike.
  static void Signature(b2Body& b, std::vector<float>& out) {
    out.clear();
    b2MassData md;
    b.GetMassData(&md);
    out.insert(out.end(), {static_cast<float>(b.GetType()), md.mass, md.I, md.center.x, md.center.y,
                           b.GetGravityScale(), b.GetLinearDamping(), b.GetAngularDamping(),
                           b.IsFixedRotation() ? 1.0f : 0.0f, b.IsBullet() ? 1.0f : 0.0f});
    for (b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) {
      const auto* collider = reinterpret_cast<const Collider2D*>(f->GetUserData().pointer);
      const b2Filter& filter = f->GetFilterData();
      out.insert(out.end(), {static_cast<float>(collider ? collider->id() : 0), f->IsSensor() ? 1.0f : 0.0f,
                             static_cast<float>(filter.categoryBits), static_cast<float>(filter.maskBits),
                             static_cast<float>(filter.groupIndex), f->GetFriction(), f->GetRestitution(),
                             static_cast<float>(f->GetType())});
      const b2Shape* s = f->GetShape();
      out.push_back(s->m_radius);
      if (s->GetType() == b2Shape::e_polygon) {
        const auto* p = static_cast<const b2PolygonShape*>(s);
        for (int i = 0; i < p->m_count; ++i) out.insert(out.end(), {p->m_vertices[i].x, p->m_vertices[i].y});
      } else if (s->GetType() == b2Shape::e_circle) {
        const auto* c = static_cast<const b2CircleShape*>(s);
        out.insert(out.end(), {c->m_p.x, c->m_p.y});
      } else if (s->GetType() == b2Shape::e_edge) {
        const auto* e = static_cast<const b2EdgeShape*>(s);
        out.insert(out.end(), {e->m_vertex1.x, e->m_vertex1.y, e->m_vertex2.x, e->m_vertex2.y});
      } else if (s->GetType() == b2Shape::e_chain) {
        const auto* ch = static_cast<const b2ChainShape*>(s);
        for (int i = 0; i < ch->m_count; ++i) out.insert(out.end(), {ch->m_vertices[i].x, ch->m_vertices[i].y});
      }
    }
  }

  b2Body* Clone(const b2Body& from) {
    b2BodyDef def = BodyDefOf(from);
    b2Body* to = bare_.CreateBody(&def);
    for (const b2Fixture* f = from.GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureDef fd = FixtureDefOf(*f);
      to->CreateFixture(&fd);
    }
    b2MassData md;
    from.GetMassData(&md);
    to->SetMassData(&md);
    return to;
  }

  static void Follow(const b2Body& from, b2Body& to) {
    if (to.IsEnabled() != from.IsEnabled()) to.SetEnabled(from.IsEnabled());
    if (!from.IsEnabled()) return;
    const b2Transform& a = from.GetTransform();
    const b2Transform& b = to.GetTransform();
    if (std::memcmp(&a, &b, sizeof a) != 0) to.SetTransform(from.GetPosition(), from.GetAngle());
    if (from.GetType() == b2_staticBody) return;
    to.SetLinearVelocity(from.GetLinearVelocity());
    to.SetAngularVelocity(from.GetAngularVelocity());
    if (to.IsAwake() != from.IsAwake()) to.SetAwake(from.IsAwake());
  }

  b2World& source_;
  b2World bare_;
  std::unordered_map<b2Body*, Copy> copies_;
  std::vector<float> sig_;
  uint64_t generation_ = 0;
};

// Each iteration runs one frame of the scene, then steps the mirror as many times as the frame
// stepped, from where the scene stood before that frame: the mirror was brought level with the
// scene at the end of the last iteration, and like the scene's own Box2D it steps after a
// frame's worth of other work. Only the frame and the mirror's steps are timed. For the record,
// a second mirror copied afresh from the scene after the warm-up (its bodies and contacts laid
// out in one go) is brought level and stepped at once after each frame, as this bench first did.
void TimeFrames(benchmark::State& state, int liveUnits, bool invulnerableHero, bool beamOn) {
  TimedRunScene scene(liveUnits, invulnerableHero);
  if (!scene.error.empty()) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  // The mirror lives through the warm-up beside the scene, so its world grows and churns as the
  // scene's does (bodies made and freed, contacts made as units meet) and its memory is laid out
  // as a running game's is, not in one go just before the timing.
  BareMirror bare(scene.physics->box2d());
  bare.Sync();
  for (int i = 0; i < kWarmupFrames && scene.error.empty(); ++i) {
    const long before = scene.stopwatch->times.steps;
    scene.world->RunFrame(Time::kHeadlessFrameTime);
    for (long k = before; k < scene.stopwatch->times.steps; ++k) bare.Step(Time::kFixedDeltaTime);
    scene.Replenish();
    bare.Sync();
  }
  if (!scene.error.empty()) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  // The hero's beam can burn for the whole timed fight, across the crowd ahead.
  if (beamOn) {
    ActionLaser* beam = nullptr;
    for (ActionLaser* l : scene.world->FindAll<ActionLaser>())
      if (l->object().Path() == "/Player/Roar/Aim/Beam") beam = l;
    if (!beam) {
      state.SkipWithError("no hero beam at /Player/Roar/Aim/Beam");
      return;
    }
    beam->Execute();
  }
  const int unitsAtStart = bench::LiveUnits(*scene.world);
  const int spawnedAtStart = scene.spawned();
  BareMirror fresh(scene.physics->box2d());
  PhysicsTimes& physics = scene.stopwatch->times;
  physics = {};
  double frameSeconds = 0, bareSeconds = 0, freshSeconds = 0;
  long bareSteps = 0;
  // Under `valgrind --tool=callgrind --collect-atstart=no` only the timed frames are counted
  // (the set-up and warm-up would otherwise swamp them); a no-op elsewhere.
  CALLGRIND_TOGGLE_COLLECT;
  for (auto _ : state) {
    const long stepsBefore = physics.steps;
    auto t0 = Clock::now();
    scene.world->RunFrame(Time::kHeadlessFrameTime);
    auto t1 = Clock::now();
    const long steps = physics.steps - stepsBefore;
    for (long i = 0; i < steps; ++i) bare.Step(Time::kFixedDeltaTime);
    auto t2 = Clock::now();
    scene.Replenish();
    fresh.Sync();
    auto t3 = Clock::now();
    for (long i = 0; i < steps; ++i) fresh.Step(Time::kFixedDeltaTime);
    auto t4 = Clock::now();
    bare.Sync();
    frameSeconds += Seconds(t0, t1);
    bareSeconds += Seconds(t1, t2);
    freshSeconds += Seconds(t3, t4);
    bareSteps += steps;
    state.SetIterationTime(Seconds(t0, t1));
  }
  CALLGRIND_TOGGLE_COLLECT;
  if (!scene.error.empty()) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["frame_ms"] = frameSeconds / frames * 1e3;
  state.counters["logic_ms"] = (frameSeconds - physics.seconds) / frames * 1e3;
  state.counters["physics_ms"] = physics.seconds / frames * 1e3;
  state.counters["box2d_in_run_ms"] = physics.box2dMs / frames;
  state.counters["bare_ms"] = bareSeconds / frames * 1e3;
  state.counters["bare_fresh_ms"] = freshSeconds / frames * 1e3;
  state.counters["bare_step_ms"] = bareSteps > 0 ? bareSeconds / static_cast<double>(bareSteps) * 1e3 : 0;
  state.counters["steps_per_frame"] = static_cast<double>(physics.steps) / frames;
  state.counters["units_start"] = unitsAtStart;
  state.counters["units_end"] = bench::LiveUnits(*scene.world);
  state.counters["topped_up"] = scene.spawned() - spawnedAtStart;
  state.counters["bodies"] = bare.BodyCount();
  state.counters["contacts"] = bare.ContactCount();
  state.counters["ratio"] = bareSeconds > 0 ? frameSeconds / bareSeconds : 0;
}

// Argument 1: with the hero's beam on.
void BM_RunFrame(benchmark::State& state) { TimeFrames(state, kLiveUnits, false, state.range(0) == 1); }
BENCHMARK(BM_RunFrame)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kTimedFrames)
    ->Repetitions(kRepetitions)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

constexpr int kCrowdFrames = 120;  // two seconds of the crowd
constexpr int kCrowdRepetitions = 3;
void BM_CrowdFrame(benchmark::State& state) { TimeFrames(state, static_cast<int>(state.range(0)), true, false); }
BENCHMARK(BM_CrowdFrame)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(kCrowdFrames)
    ->Repetitions(kCrowdRepetitions)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tc

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Content faults still show, on stderr, and are counted in the summary.
  int errors = 0;
  int sink = tc::Log::AddSink([&errors](tc::LogLevel level, std::string_view text) {
    if (level == tc::LogLevel::Info) return;
    errors += level == tc::LogLevel::Error;
    std::fprintf(stderr, "[%s] %.*s\n", level == tc::LogLevel::Error ? "error" : "warning", static_cast<int>(text.size()),
                 text.data());
  });
  tc::SetUpContent(TC_CONTENT_DIR);
  tc::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  tc::Log::RemoveSink(sink);
  double ratio[2] = {0, 0};
  for (int laser = 0; laser < 2; ++laser) {
    auto it = reporter.medians.find(std::to_string(laser));
    if (it == reporter.medians.end()) continue;
    auto& m = it->second;
    std::printf(
        "run frame%s, %.0f live units (%.0f at the end), %.0f bodies: %.3f ms/frame = logic %.3f + physics %.3f "
        "(Box2D inside %.3f); bare Box2D %.3f ms/frame (%.3f ms/step, %.2f steps/frame; a copy made afresh %.3f "
        "ms/frame); %d errors logged\n",
        laser ? " with the hero's beam on" : "", m["units_start"], m["units_end"], m["bodies"], m["frame_ms"],
        m["logic_ms"], m["physics_ms"], m["box2d_in_run_ms"], m["bare_ms"], m["bare_step_ms"], m["steps_per_frame"], m["bare_fresh_ms"],
        errors);
    ratio[laser] = m["ratio"];
  }
  std::printf("run-frame-ratio %.3f\n", ratio[0]);
  if (auto it = reporter.medians.find("0"); it != reporter.medians.end() && it->second["bare_fresh_ms"] > 0)
    std::printf("run-frame-ratio-fresh-copy %.3f\n", it->second["frame_ms"] / it->second["bare_fresh_ms"]);
  std::printf("run-frame-ratio-laser %.3f (%+.1f %%)\n", ratio[1], ratio[0] > 0 ? (ratio[1] / ratio[0] - 1) * 100 : 0);
  for (const char* units : {"1000", "2000"}) {
    auto crowd = reporter.medians.find(units);
    if (crowd == reporter.medians.end()) continue;
    auto& m = crowd->second;
    std::printf(
        "crowd frame, %.0f live units (%.0f at the end), %.0f bodies, %.0f contacts: %.3f ms/frame = logic %.3f + "
        "physics %.3f (Box2D inside %.3f); bare Box2D %.3f ms/frame (a copy made afresh %.3f)\n",
        m["units_start"], m["units_end"], m["bodies"], m["contacts"], m["frame_ms"], m["logic_ms"], m["physics_ms"],
        m["box2d_in_run_ms"], m["bare_ms"], m["bare_fresh_ms"]);
    std::printf("crowd-frame-ratio %s %.3f\n", units, m["ratio"]);
    if (m["bare_fresh_ms"] > 0) std::printf("crowd-frame-ratio-fresh-copy %s %.3f\n", units, m["frame_ms"] / m["bare_fresh_ms"]);
  }
  benchmark::Shutdown();
  return 0;
}
