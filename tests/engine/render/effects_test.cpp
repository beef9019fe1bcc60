// Particle systems, trails and lines keep their state on game time, headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"

namespace tc {
namespace {

constexpr float kFrame = 1.0f / 60;

// The world is new for each test, but Time and Random are static state shared by the whole
// process, so SetUp puts both back to a known start before a test adds anything.
class Effects : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Random::Seed(7);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world_.RunFrame(kFrame);
  }
  // The fields are set between BeginBatch and EndBatch so that playOnAwake has its final value
  // when the batch closes: on return the system is playing for true and stopped for false.
  ParticleSystem* AddParticles(bool playOnAwake = true) {
    SceneObject* o = world_.CreateObject("Sparks");
    world_.BeginBatch();
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = playOnAwake;
    ps->startLifetime = 5;
    ps->rateOverTime = 60;
    ps->maxParticles = 1000;
    world_.EndBatch();
    return ps;
  }
  World world_;
};

TEST_F(Effects, ParticlesPlayStopAndPause) {
  ParticleSystem* ps = AddParticles();
  EXPECT_TRUE(ps->IsPlaying()) << "playOnAwake starts at creation";
  // Sixty steps of 1/60 s at 60 per second ask for 60 particles; the tolerance of 1 lets float
  // rounding push the last one into the next frame.
  Run(60);
  EXPECT_NEAR(static_cast<int>(ps->ParticleCount()), 60, 1) << "60 per second for one second";

  ps->Pause();
  EXPECT_TRUE(ps->IsPaused());
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_FALSE(ps->IsStopped());
  float age = ps->particles()[0].age;
  Run(30);
  EXPECT_EQ(ps->particles()[0].age, age) << "a paused system is frozen";

  ps->Play();
  EXPECT_TRUE(ps->IsPlaying()) << "Play resumes a paused system";
  ps->Stop();
  EXPECT_TRUE(ps->IsStopped());
  size_t out = ps->ParticleCount();
  Run(10);
  EXPECT_EQ(ps->ParticleCount(), out) << "stopping ends emission; particles live on";
  // The youngest particle dates from before Stop and lives 5 s, or 300 frames. With the 10 already
  // run, 310 have passed, which leaves room for rounding.
  Run(5 * 60);
  EXPECT_EQ(ps->ParticleCount(), 0u) << "and die at the end of their lifetime";
  ps->Emit(3);
  EXPECT_EQ(ps->ParticleCount(), 3u) << "Emit works whether playing or not";
  ps->Clear();
  EXPECT_EQ(ps->ParticleCount(), 0u);
}

TEST_F(Effects, OneShotSystemPlaysUntilItsLastParticleDies) {
  ParticleSystem* ps = AddParticles(false);
  ps->looping = false;
  ps->duration = 0.5f;
  ps->startLifetime = 1;
  ps->rateOverTime = 0;
  ps->bursts = {{0, 5}, {0.25f, 7}};
  EXPECT_TRUE(ps->IsStopped());
  ps->Play();
  EXPECT_EQ(ps->ParticleCount(), 5u) << "a burst at time 0 comes with Play";
  // Twenty frames are 0.33 s, past the burst at 0.25 s, so 5 + 7 = 12.
  Run(20);
  EXPECT_EQ(ps->ParticleCount(), 12u);
  EXPECT_TRUE(ps->IsPlaying()) << "emission is over but particles are alive";
  // After 80 frames, or 1.33 s, the second burst has died at about 1.25 s and the 0.5 s duration
  // is over, so the system stops without a call to Stop.
  Run(60);
  EXPECT_EQ(ps->ParticleCount(), 0u);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsStopped());
}

TEST_F(Effects, ParticlesObeyTheCapAndGravity) {
  ParticleSystem* ps = AddParticles(false);
  ps->maxParticles = 10;
  ps->Emit(25);
  EXPECT_EQ(ps->ParticleCount(), 10u);
  ps->Clear();
  ps->maxParticles = 1;
  ps->startSpeed = 0;
  ps->gravity = {0, -10};
  ps->Emit(1);
  // Only gravity moves the particle. As in PlainStep, speed changes before position, so the fall
  // is 10/3600 * (1 + 2 + ... + 60) = 5.08, not 5; the tolerance takes that in.
  Run(60);
  ASSERT_EQ(ps->ParticleCount(), 1u);
  // One second of 1/60 s steps under 10 units/s^2 falls about 5 units.
  EXPECT_NEAR(ps->particles()[0].pos.y, -5.0f, 0.15f);
  EXPECT_NEAR(ps->particles()[0].vel.y, -10.0f, 1e-3f);
}

/// A step of the particles as written plainly: each one aged and moved with the step's pull
/// and drag worked out afresh, then the dead erased.
std::vector<ParticleSystem::Particle> PlainStep(std::vector<ParticleSystem::Particle> ps, const ParticleSystem& sys,
                                                float dt) {
  // The order matters to the last bit: gravity, then drag on the new velocity, then the move with
  // the result.
  for (ParticleSystem::Particle& p : ps) {
    p.age += dt;
    p.vel += sys.gravity * dt;
    // The clamp keeps strong drag from reversing the motion: drag 80 at 1/60 s gives 1 - 1.33 =
    // -0.33, which becomes 0.
    if (sys.drag > 0) p.vel *= std::max(0.0f, 1 - sys.drag * dt);
    p.pos += p.vel * dt;
    p.rotation += p.spin * dt;
  }
  // erase_if keeps the survivors in order, which the element by element comparison in the test
  // below depends on.
  std::erase_if(ps, [](const ParticleSystem::Particle& p) { return p.age >= p.life; });
  return ps;
}

/// Sparks of mixed lifetimes (so some die mid-list), gravity and drag changed in flight (drag
/// past what one step can take too), bursts and emission by hand: every frame the particles
/// carried over must be, bit for bit, the plain step of those before it.
TEST_F(Effects, ParticleStepsAreWhatThePlainStepGives) {
  ParticleSystem* ps = AddParticles();
  ps->startLifetime = 0.5f;
  ps->lifetimeVariation = 0.9f;
  ps->speedVariation = 0.5f;
  ps->spread = 180;
  ps->angularVelocity = 200;
  ps->gravity = {0, -9};
  ps->rateOverTime = 90;
  ps->bursts = {{0.3f, 25}};
  std::mt19937 rng(2612);
  std::uniform_real_distribution<float> unit(0, 1);
  // Copying into integers makes the comparison one of bits, so even 0 and -0 count as different,
  // and a mismatch is not hidden by float equality.
  auto bits = [](const std::vector<ParticleSystem::Particle>& v) {
    std::vector<uint32_t> out(v.size() * sizeof(ParticleSystem::Particle) / 4);
    if (!v.empty()) std::memcpy(out.data(), v.data(), out.size() * 4);
    return out;
  };
  size_t most = 0, deaths = 0;
  for (int frame = 0; frame < 1500; ++frame) {
    const float f = unit(rng);
    // One draw picks at most one change: gravity below 0.05, drag below 0.1, Emit below 0.12,
    // Clear below 0.13, and nothing for the other 87% of frames.
    if (f < 0.05f) ps->gravity = {unit(rng) * 4 - 2, -unit(rng) * 12};
    else if (f < 0.1f) ps->drag = unit(rng) < 0.3f ? 0 : unit(rng) * 80;  // past 60 a step stops them dead
    else if (f < 0.12f) ps->Emit(static_cast<int>(unit(rng) * 40));
    else if (f < 0.13f) ps->Clear();
    const float dt = kFrame;
    // The copy is taken after the change above and before the frame, so particles emitted by hand
    // are part of the input to both steps.
    const std::vector<ParticleSystem::Particle> before = ps->particles();
    const std::vector<ParticleSystem::Particle> want = PlainStep(before, *ps, dt);
    world_.RunFrame(dt);
    // The plain step used dt, so the comparison means something only if the world passed that same
    // step on.
    ASSERT_EQ(Time::frameTime, dt);
    std::vector<ParticleSystem::Particle> got = ps->particles();
    ASSERT_GE(got.size(), want.size()) << "frame " << frame;
    got.resize(want.size());  // those emitted this frame come after
    ASSERT_EQ(bits(got), bits(want)) << "frame " << frame;
    most = std::max(most, before.size());
    deaths += before.size() - want.size();
  }
  // These two guard the test itself: a list that stayed nearly empty, or in which few died, would
  // match without proving much.
  EXPECT_GT(most, 50u);
  EXPECT_GT(deaths, 500u);
}

TEST_F(Effects, ParticlesRepeatWithTheSeedAndLeaveTheGameRandomAlone) {
  auto positions = [&](uint64_t seed) {
    Random::Seed(seed);
    World w;
    SceneObject* o = w.CreateObject("Sparks");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->spread = 180;
    ps->speedVariation = 0.5f;
    ps->Emit(8);
    std::vector<float> out;
    for (auto& p : ps->particles()) out.push_back(p.vel.x);
    return out;
  };
  EXPECT_EQ(positions(3), positions(3));
  EXPECT_NE(positions(3), positions(4));

  Random::Seed(11);
  float expected = Random::Value();
  Random::Seed(11);
  positions(11);
  // Seeding again discards whatever the call above drew. The next value must then still be the
  // first of seed 11, even after 50 emitted particles and ten frames of emission.
  Random::Seed(11);
  ParticleSystem* ps = AddParticles();
  ps->Emit(50);
  Run(10);
  EXPECT_EQ(Random::Value(), expected) << "effects draw from their own stream";
}

TEST_F(Effects, TrailPointsLiveForItsTime) {
  SceneObject* o = world_.CreateObject("Comet");
  auto* trail = o->AddComponent<TrailRenderer>();
  trail->time = 0.1f;
  trail->minVertexDistance = 0.1f;
  // Each frame moves one unit, ten times minVertexDistance, so every frame adds a point and only
  // age limits the count.
  for (int i = 0; i < 30; ++i) {
    o->SetPosition({static_cast<float>(i), 0, 0});
    Run(1);
  }
  // 0.1 s holds six 1/60 s frames of points, plus the one just made.
  EXPECT_LE(trail->PointCount(), 7u);
  EXPECT_GE(trail->PointCount(), 5u);
  trail->Clear();
  EXPECT_EQ(trail->PointCount(), 0u);
  trail->SetEmitting(false);
  o->SetPosition({100, 0, 0});
  Run(3);
  EXPECT_EQ(trail->PointCount(), 0u) << "a trail that is not emitting records nothing";
  trail->SetEmitting(true);
  Run(1);
  o->SetPosition({100.05f, 0, 0});
  // The one point is from x = 100, made when emission resumed. The move of 0.05 is under 0.1, and
  // two frames are too short for that point to expire.
  Run(1);
  EXPECT_EQ(trail->PointCount(), 1u) << "moves shorter than minVertexDistance add no point";
}

TEST_F(Effects, LinePointsAndBounds) {
  SceneObject* o = world_.CreateObject("Laser");
  o->SetPosition({10, 0, 0});
  auto* line = o->AddComponent<LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(0, {0, 0, 0});
  line->SetPosition(1, {4, 2, 0});
  line->SetWidth(0.5f);
  Vec2 lo, hi;
  // The bounds grow by the full width on each side, not half: 0 - 0.5 and 4 + 0.5 in x. The
  // object's x of 10 plays no part in world space; below it does, giving 10 + 0 - 0.5 = 9.5.
  ASSERT_TRUE(line->WorldBounds(lo, hi));
  EXPECT_EQ(lo, (Vec2{-0.5f, -0.5f}));
  EXPECT_EQ(hi, (Vec2{4.5f, 2.5f}));
  line->useWorldSpace = false;
  ASSERT_TRUE(line->WorldBounds(lo, hi));
  EXPECT_EQ(lo, (Vec2{9.5f, -0.5f})) << "local points follow the object";
  LogCapture log;
  line->SetPosition(5, {1, 1, 0});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "line point 5 is outside 0..1"));
  EXPECT_EQ(line->GetPosition(5), (Vec3{}));
}

}  // namespace
}  // namespace tc
