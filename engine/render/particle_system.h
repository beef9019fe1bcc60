#pragma once
// Particles: sparks, dust, smoke and glows emitted over time or in bursts.
#include <cstdint>
#include <vector>

#include "engine/core/assets.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace tc {

/// A number of particles emitted at once, `time` seconds into each cycle.
struct ParticleBurst {
  TC_RECORD(ParticleBurst)
  float time = 0;  // seconds into the cycle
  int count = 10;

  template <class D>
  static void Describe(D& d) {
    d.Field("time", &ParticleBurst::time);
    d.Field("count", &ParticleBurst::count);
  }
};

/// Emits particles from its object: a lifetime, a start speed within a cone, gravity, colour and
/// size over life. Simulated on game time in every mode, so its state is the same headless;
/// its random numbers come from its own stream seeded from the game's seed, so effects never
/// shift the game's own random sequence.
class ParticleSystem : public Renderer {
  TC_COMPONENT(ParticleSystem, Renderer)
  AssetRef<Sprite> sprite;  // none: builtin/soft
  bool playOnAwake = true;
  bool looping = true;
  float duration = 1;             // seconds of one emission cycle
  float startLifetime = 1;        // seconds
  float lifetimeVariation = 0;    // fraction of the lifetime, either way
  float startSpeed = 2;           // world units per second
  float speedVariation = 0;       // fraction of the speed, either way
  float startSize = 0.2f;         // world units
  float endSize = 0.2f;           // world units at the end of life
  float sizeVariation = 0;        // fraction of the size, either way
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  float rateOverTime = 10;        // particles per second
  std::vector<ParticleBurst> bursts;
  float direction = 90;           // degrees counter-clockwise from the object's x axis
  float spread = 25;              // degrees either side of the direction
  float shapeRadius = 0;          // world units: particles start within this disc
  Vec2 offset;                    // centre of that disc in the object's own frame
  Vec2 startVelocity;             // world units per second added to every particle
  Vec2 gravity;                   // world units per second squared
  float drag = 0;                 // fraction of the velocity lost per second
  float angularVelocity = 0;      // degrees per second, either way at random
  int maxParticles = 200;
  bool worldSpace = true;         // particles stay where emitted when the object moves
  bool additive = false;          // glowing: colours add up

  template <class D>
  static void Describe(D& d) {
    Renderer::Describe(d);
    d.Field("sprite", &ParticleSystem::sprite);
    d.Field("playOnAwake", &ParticleSystem::playOnAwake);
    d.Field("looping", &ParticleSystem::looping);
    d.Field("duration", &ParticleSystem::duration);
    d.Field("startLifetime", &ParticleSystem::startLifetime);
    d.Field("lifetimeVariation", &ParticleSystem::lifetimeVariation);
    d.Field("startSpeed", &ParticleSystem::startSpeed);
    d.Field("speedVariation", &ParticleSystem::speedVariation);
    d.Field("startSize", &ParticleSystem::startSize);
    d.Field("endSize", &ParticleSystem::endSize);
    d.Field("sizeVariation", &ParticleSystem::sizeVariation);
    d.Field("startColor", &ParticleSystem::startColor);
    d.Field("endColor", &ParticleSystem::endColor);
    d.Field("rateOverTime", &ParticleSystem::rateOverTime);
    d.Field("bursts", &ParticleSystem::bursts);
    d.Field("direction", &ParticleSystem::direction);
    d.Field("spread", &ParticleSystem::spread);
    d.Field("shapeRadius", &ParticleSystem::shapeRadius);
    d.Field("offset", &ParticleSystem::offset);
    d.Field("startVelocity", &ParticleSystem::startVelocity);
    d.Field("gravity", &ParticleSystem::gravity);
    d.Field("drag", &ParticleSystem::drag);
    d.Field("angularVelocity", &ParticleSystem::angularVelocity);
    d.Field("maxParticles", &ParticleSystem::maxParticles);
    d.Field("worldSpace", &ParticleSystem::worldSpace);
    d.Field("additive", &ParticleSystem::additive);
    d.Method("Play", &ParticleSystem::Play);
    d.Method("Stop", &ParticleSystem::Stop);
    d.Method("Pause", &ParticleSystem::Pause);
    d.Method("Clear", &ParticleSystem::Clear);
    d.Method("Emit", &ParticleSystem::Emit);
    d.Method("SetEmissionRate", &ParticleSystem::SetEmissionRate);
  }

  /// Starts a new cycle (a paused system resumes where it was).
  void Play();
  /// Stops emitting; particles already out live on.
  void Stop();
  /// Freezes emission and particles until Play.
  void Pause();
  /// Removes every particle.
  void Clear();
  /// Emits `count` particles now, playing or not.
  void Emit(int count);
  void SetEmissionRate(float perSecond) { rateOverTime = perSecond; }
  /// Emitting, or a cycle whose particles are still alive; false once stopped or paused.
  bool IsPlaying() const;
  bool IsPaused() const { return paused_; }
  /// Neither playing nor paused.
  bool IsStopped() const { return !IsPlaying() && !paused_; }
  size_t ParticleCount() const { return particles_.size(); }

  /// One live particle; positions are world units (or the object's frame without worldSpace).
  struct Particle {
    Vec2 pos;
    Vec2 vel;
    float age = 0;   // seconds
    float life = 1;  // seconds
    float size = 0.2f;
    float rotation = 0;
    float spin = 0;
  };
  const std::vector<Particle>& particles() const { return particles_; }

  /// Plays at once when playOnAwake (Renderer's registration as well).
  void Created() override;
  /// Advances by the frame's game time.
  void Frame() override;
  void Draw(Painter& painter) override;
  bool WorldBounds(Vec2& min, Vec2& max) const override;

 private:
  void Simulate(float dt);
  /// Ages and moves the particles by one step; the dead go.
  void Move(float dt);
  /// One step of emission while emitting.
  void Emission(float dt);
  void SpawnOne();
  float NextUnit();  // uniform in [0, 1)
  float Spread(float variation) { return 1 + variation * (2 * NextUnit() - 1); }

  std::vector<Particle> particles_;
  bool emittingNow_ = false;
  bool paused_ = false;
  float cycleTime_ = 0;
  float emitCarry_ = 0;
  uint64_t rng_ = 0;
  uint32_t plays_ = 0;
};

}  // namespace tc
