// Frame cost of trivial components and the cost of raising an event.
#include <benchmark/benchmark.h>

#include "engine/core/event.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace tc {
namespace {

// Frame does a single increment, so the timing is mostly the world's own cost of reaching each
// component.
class Counter : public Component {
  TC_COMPONENT(Counter, Component)
  int n = 0;
  void Frame() override { ++n; }
};

// Leaves Frame as inherited, so half the components in the benchmark have no per-frame work of
// their own.
class Idle : public Component {
  TC_COMPONENT(Idle, Component)
};

void BM_FrameTrivialComponents(benchmark::State& state) {
  Time::Reset();
  World world;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    SceneObject* o = world.CreateObject("C");
    o->AddComponent<Counter>();
    o->AddComponent<Idle>();
  }
  // Run once untimed, so anything the world does only on the new objects' first frame stays out of
  // the loop.
  world.RunFrame(Time::kHeadlessFrameTime);
  for (auto _ : state) world.RunFrame(Time::kHeadlessFrameTime);
  // An inverted rate is elapsed time divided by iterations × count; with 10000 objects, each share
  // covers one Counter and one Idle together.
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameTrivialComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_EventRaise(benchmark::State& state) {
  Event<int> e;
  int sum = 0;
  for (int i = 0; i < state.range(0); ++i) e.Add([&sum](int v) { sum += v; });
  for (auto _ : state) {
    e.Raise(1);
    // Makes the handlers' total count as used, so the compiler can't drop the additions.
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(3)->Arg(10);

}  // namespace
}  // namespace tc

BENCHMARK_MAIN();
