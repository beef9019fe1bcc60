// Our physics layer against bare Box2D on the same bodies: N dynamic bodies falling into a pile
// on the ground, a quarter of them carrying a trigger on a child object. Both sides step the
// same window of the same simulation; the last line is the overhead ratio at N = 1,000.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/project_settings.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/trigger_counter.h"
#include "bench/box2d_copy.h"
#include "bench/median_reporter.h"

namespace tc {
namespace {

constexpr int kWarmupSteps = 50;    // one second of falling before timing
constexpr int kTimedSteps = 200;    // the pile forming
constexpr int kRepetitions = 5;
constexpr float kStep = Time::kFixedDeltaTime;

/// The scene built through our components.
struct LayerScene {
  std::unique_ptr<World> world;
  PhysicsWorld2D* physics = nullptr;
  std::vector<Rigidbody2D*> bodies;

  explicit LayerScene(int n) {
    Time::Reset();
    ProjectSettings::Current() = ProjectSettings{};
    ProjectSettings::Current().gravity = {0, -9.81f};
    world = std::make_unique<World>();
    auto add = [this](SceneObject* o, auto set) {
      using T = std::remove_pointer_t<decltype(set(nullptr))>;
      world->BeginBatch();
      T* c = o->AddComponent<T>();
      set(c);
      world->EndBatch();
      return c;
    };
    SceneObject* ground = world->CreateObject("Ground");
    ground->SetPosition({0, -0.5f});
    add(ground, [](BoxCollider2D* b) { if (b) b->size = {60, 1}; return b; });
    const int columns = 40;
    for (int i = 0; i < n; ++i) {
      SceneObject* o = world->CreateObject("Body");
      o->SetPosition({(static_cast<float>(i % columns) - columns / 2) * 0.9f, 1 + static_cast<float>(i / columns) * 0.9f});
      o->SetLocalRotation(static_cast<float>(i * 13 % 30));
      bodies.push_back(add(o, [](Rigidbody2D* rb) { return rb; }));
      if (i % 2 == 0) add(o, [](BoxCollider2D* b) { if (b) b->size = {0.6f, 0.6f}; return b; });
      else add(o, [](CircleCollider2D* c) { if (c) c->radius = 0.3f; return c; });
      if (i % 4 == 0) {
        SceneObject* sensor = world->CreateObject("Sensor", o);
        sensor->SetLocalPosition({0, 0.2f});
        add(sensor, [](CircleCollider2D* c) {
          if (c) {
            c->radius = 0.5f;
            c->isTrigger = true;
          }
          return c;
        });
        add(sensor, [](TriggerCounter* t) { return t; });
      }
    }
    physics = &world->System<PhysicsWorld2D>();
    physics->ApplyPending();
  }
};

/// A plain Box2D world with copies of the layer's bodies, fixtures and mass, made in the same
/// order as the layer made them (bodies first, then fixtures by collider), so both sides run
/// the very same simulation.
std::unique_ptr<b2World> CopyToBareBox2D(b2World& from) {
  auto to = std::make_unique<b2World>(from.GetGravity());
  std::vector<b2Body*> src;
  for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) src.push_back(b);
  std::reverse(src.begin(), src.end());  // Box2D lists newest first
  std::map<b2Body*, b2Body*> copyOf;
  struct Pending {
    uint32_t collider;
    int order;
    b2Fixture* fixture;
  };
  std::vector<Pending> fixtures;
  for (b2Body* s : src) {
    b2BodyDef def = BodyDefOf(*s);
    copyOf[s] = to->CreateBody(&def);
    std::vector<b2Fixture*> own;
    for (b2Fixture* f = s->GetFixtureList(); f; f = f->GetNext()) own.push_back(f);
    for (size_t i = 0; i < own.size(); ++i) {
      auto* c = reinterpret_cast<Collider2D*>(own[i]->GetUserData().pointer);
      fixtures.push_back({c->id(), static_cast<int>(own.size() - i), own[i]});
    }
  }
  std::sort(fixtures.begin(), fixtures.end(), [](const Pending& a, const Pending& b) {
    return a.collider != b.collider ? a.collider < b.collider : a.order < b.order;
  });
  for (const Pending& p : fixtures) {
    b2FixtureDef fd = FixtureDefOf(*p.fixture);
    copyOf[p.fixture->GetBody()]->CreateFixture(&fd);
  }
  for (b2Body* s : src) {
    b2MassData md;
    s->GetMassData(&md);
    copyOf[s]->SetMassData(&md);
  }
  return to;
}

// Each iteration steps both worlds once, one after the other, and times each step on its own:
// both see the same machine state, so their ratio holds still while the machine's speed drifts.
void BM_Physics(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  LayerScene scene(n);
  std::unique_ptr<b2World> bare = CopyToBareBox2D(scene.physics->box2d());
  for (int i = 0; i < kWarmupSteps; ++i) {
    StepBare(*bare, kStep, 8, 3);
    scene.physics->Step(kStep);
  }
  using Clock = std::chrono::steady_clock;
  double bareSeconds = 0, layerSeconds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    StepBare(*bare, kStep, 8, 3);
    auto t1 = Clock::now();
    scene.physics->Step(kStep);
    auto t2 = Clock::now();
    bareSeconds += std::chrono::duration<double>(t1 - t0).count();
    layerSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  double steps = static_cast<double>(state.iterations());
  state.counters["bare_ms"] = bareSeconds / steps * 1e3;
  state.counters["layer_ms"] = layerSeconds / steps * 1e3;
  state.counters["ratio"] = layerSeconds / bareSeconds;
  state.counters["pairs"] = static_cast<double>(scene.physics->PairCount());
}
BENCHMARK(BM_Physics)
    ->Arg(200)
    ->Arg(1000)
    ->Iterations(kTimedSteps)
    ->Repetitions(kRepetitions)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

/// True when both sides end the window with bit-identical bodies.
bool SameSimulation(int n) {
  LayerScene scene(n);
  std::unique_ptr<b2World> bare = CopyToBareBox2D(scene.physics->box2d());
  for (int i = 0; i < kWarmupSteps + kTimedSteps; ++i) {
    scene.physics->Step(kStep);
    StepBare(*bare, kStep, 8, 3);
  }
  std::vector<b2Body*> a, b;
  for (b2Body* x = scene.physics->box2d().GetBodyList(); x; x = x->GetNext()) a.push_back(x);
  for (b2Body* x = bare->GetBodyList(); x; x = x->GetNext()) b.push_back(x);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i]->GetTransform(), &b[i]->GetTransform(), sizeof(b2Transform)) != 0) return false;
  return true;
}

}  // namespace
}  // namespace tc

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  tc::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double ratio1000 = 0;
  for (int n : {200, 1000}) {
    auto it = reporter.medians.find(std::to_string(n));
    if (it == reporter.medians.end()) continue;
    auto& m = it->second;
    std::printf("N=%d: bare Box2D %.3f ms/step, our layer %.3f ms/step, ratio %.3f, same simulation: %s\n", n,
                m["bare_ms"], m["layer_ms"], m["ratio"], tc::SameSimulation(n) ? "yes" : "NO");
    if (n == 1000) ratio1000 = m["ratio"];
  }
  std::printf("physics-overhead-ratio %.3f\n", ratio1000);
  benchmark::Shutdown();
  return 0;
}
