/*
 * Spawns, moves and draws short-lived copies of one sprite. Frame passes game time to Simulate,
 * which moves the existing particles before emitting new ones, so a new particle is first shown
 * where it was spawned. Draw and WorldBounds only read the resulting list. Random values come from
 * one stream that Play seeds, so the order in which SpawnOne draws them shapes the effect.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/painter.h"
#include "engine/render/sprite_library.h"

namespace tc {

TC_REGISTER_COMPONENT(ParticleSystem);

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

// Keeps the top 24 bits, which a float holds exactly, so the result cannot round up to 1.
float ParticleSystem::NextUnit() {
  return static_cast<float>(SplitMix(rng_) >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Created() {
  Renderer::Created();
  if (playOnAwake) Play();
}

// Resuming leaves the cycle time, carry and random stream untouched. A fresh start keeps particles
// already out, and plays_ gives each replay a different but repeatable seed.
void ParticleSystem::Play() {
  if (paused_) {
    paused_ = false;
    return;
  }
  // Same game seed and same object, same sparks.
  rng_ = Random::CurrentSeed() * 0x100000001B3ull ^ (object().id() << 20) ^ plays_++;
  emittingNow_ = true;
  cycleTime_ = 0;
  emitCarry_ = 0;
  // Emission fires bursts later than the step's start, so those at time 0 have to be fired here.
  for (const ParticleBurst& b : bursts)
    if (b.time <= 0) Emit(b.count);
}

// Also lifts a pause, so particles frozen by it move again and die out.
void ParticleSystem::Stop() {
  emittingNow_ = false;
  paused_ = false;
}

void ParticleSystem::Pause() {
  if (IsPlaying()) paused_ = true;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  // Zero stands for a stream not yet seeded, as when Emit comes before the first Play.
  if (rng_ == 0) rng_ = Random::CurrentSeed() * 0x100000001B3ull ^ (object().id() << 20) ^ 0x5EEDull;
  for (int i = 0; i < count; ++i) SpawnOne();
}

// Leftover particles count only without looping, where they are the tail of the cycle; a looping
// system that no longer emits has been stopped.
bool ParticleSystem::IsPlaying() const { return !paused_ && (emittingNow_ || (!particles_.empty() && !looping)); }

void ParticleSystem::SpawnOne() {
  if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0)) return;
  const Affine2& m = object().WorldMatrix();
  Particle p;
  // The square root spreads particles evenly over the disc: a draw of 0.25 gives half the radius,
  // which encloses a quarter of the area.
  float r = shapeRadius * std::sqrt(NextUnit());
  float a = 2 * kPi * NextUnit();
  Vec2 local = offset + Vec2{r * std::cos(a), r * std::sin(a)};
  float dirDeg = direction + spread * (2 * NextUnit() - 1);
  Vec2 dir{std::cos(dirDeg * kDegToRad), std::sin(dirDeg * kDegToRad)};
  float speed = startSpeed * Spread(speedVariation);
  if (worldSpace) {
    p.pos = m.Apply(local);
    // Normalised so that the object's scale does not change the speed. startVelocity is added
    // unrotated.
    p.vel = m.ApplyVector(dir).Normalized() * speed + startVelocity;
  } else {
    p.pos = local;
    p.vel = dir * speed + startVelocity;
  }
  // Draw divides by the lifetime, so it must stay above zero.
  p.life = std::max(startLifetime * Spread(lifetimeVariation), 1e-3f);
  p.size = startSize * Spread(sizeVariation);
  p.rotation = 360 * NextUnit();
  p.spin = angularVelocity * (2 * NextUnit() - 1);
  particles_.push_back(p);
}

void ParticleSystem::Move(float dt) {
  // The step's pull and drag are the same for every particle: worked out once.
  const Vec2 pull = gravity * dt;
  const bool dragged = drag > 0;
  // With drag 3 and a step of 0.5 s the factor would be -0.5 and turn particles round, so it stops
  // at 0.
  const float kept = std::max(0.0f, 1 - drag * dt);
  Particle* const ps = particles_.data();
  const size_t n = particles_.size();
  // The dead go in the same pass, the living keeping their order (as erase_if would).
  size_t alive = 0;
  for (size_t i = 0; i < n; ++i) {
    Particle& p = ps[i];
    p.age += dt;
    p.vel += pull;
    if (dragged) p.vel *= kept;
    p.pos += p.vel * dt;
    p.rotation += p.spin * dt;
    if (p.age >= p.life) continue;
    if (alive != i) ps[alive] = p;
    ++alive;
  }
  particles_.resize(alive);
}

void ParticleSystem::Emission(float dt) {
  float before = cycleTime_;
  cycleTime_ += dt;
  for (const ParticleBurst& b : bursts)
    if (b.time > before && b.time <= cycleTime_) Emit(b.count);
  // The fraction carries over: a rate of 10 at 0.016 s adds 0.16 a step, so the seventh step emits
  // one particle and keeps 0.12.
  emitCarry_ += std::max(rateOverTime, 0.0f) * dt;
  int n = static_cast<int>(emitCarry_);
  emitCarry_ -= static_cast<float>(n);
  for (int i = 0; i < n; ++i) SpawnOne();
  // With duration 1, a time of 1.05 wraps to 0.05 and bursts due by then fire now, since the next
  // step looks only past 0.05. A duration of 0 or less never ends the cycle.
  if (cycleTime_ >= duration && duration > 0) {
    if (looping) {
      cycleTime_ = std::fmod(cycleTime_, duration);
      for (const ParticleBurst& b : bursts)
        if (b.time <= cycleTime_) Emit(b.count);
    } else {
      emittingNow_ = false;
    }
  }
}

void ParticleSystem::Frame() {
  if (paused_) return;
  Simulate(Time::frameTime);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  // Most systems wait with nothing out and nothing to emit.
  if (!particles_.empty()) Move(dt);
  if (emittingNow_) Emission(dt);
}

void ParticleSystem::Draw(Painter& painter) {
  if (particles_.empty()) return;
  const Sprite* s = sprite.Get();
  if (!s) s = SpriteLibrary::Find("builtin/soft");
  if (!s) return;
  const Affine2 toWorld = worldSpace ? Affine2{} : object().WorldMatrix();
  std::vector<TexVertex> verts;
  verts.reserve(particles_.size() * 6);
  const Vec2 lo = s->RectMin(), hi = s->RectMax();
  // Makes the sprite's longer side one unit, so a particle's size is that side's length.
  const float norm = 1.0f / std::max(std::max(s->size.x, s->size.y), 1e-4f);
  for (const Particle& p : particles_) {
    float t = Clamp01(p.age / p.life);
    // The end size keeps the particle's own variation: with sizes 0.2 to 0.4, one that began at
    // 0.25 ends at 0.5.
    float size = std::max(Lerp(p.size, endSize * (p.size / std::max(startSize, 1e-6f)), t), 0.0f) * norm;
    Color c = ClampColor(Color::Lerp(startColor, endColor, t));
    Affine2 m = toWorld * Affine2::Compose(p.pos, p.rotation, {size, size});
    Vec2 q[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
    verts.insert(verts.end(), {{q[0], c, {0, 0}}, {q[1], c, {1, 0}}, {q[2], c, {1, 1}},
                               {q[0], c, {0, 0}}, {q[2], c, {1, 1}}, {q[3], c, {0, 1}}});
  }
  painter.SetAdditive(additive);
  painter.DrawTriangles(verts, s);
  painter.SetAdditive(false);
}

bool ParticleSystem::WorldBounds(Vec2& min, Vec2& max) const {
  const Affine2 toWorld = worldSpace ? Affine2{} : object().WorldMatrix();
  // Starting from the object's position gives an empty system a box as well.
  min = max = object().position().xy();
  float pad = std::max(startSize, endSize);
  for (const Particle& p : particles_) {
    Vec2 w = toWorld.Apply(p.pos);
    min = {std::min(min.x, w.x), std::min(min.y, w.y)};
    max = {std::max(max.x, w.x), std::max(max.y, w.y)};
  }
  min -= Vec2{pad, pad};
  max += Vec2{pad, pad};
  return true;
}

}  // namespace tc
