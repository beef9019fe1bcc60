#pragma once
// Screen shake: heavy hits, smashes, blasts and hard landings jolt the drawn view.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace tc {

class Camera;

/// On the camera. Shakes add to a trauma of 0 to 1 that falls by `decay` a second of game time;
/// the view is moved by `maxOffset` x trauma² along smooth noise of `frequency` per second,
/// through the camera's draw offset only, so the world, the pointer and the HUD (drawn on
/// canvases) never move with it. The view only ever rises: a shake never shows what lies below
/// where the follow holds the camera (the world's bottom edge). With the player's reduced
/// shake setting the shake is calmed, not cut short: `reducedScale` of the offset at
/// `reducedFrequency` of the speed, for the same time.
class CameraShake : public Component {
  TC_COMPONENT(CameraShake, Component)
  Ref<Camera> cam;             // its own when empty
  float maxOffset = 0.45f;     // world units at full trauma
  float frequency = 22;        // noise cells per second
  float decay = 1.6f;          // trauma lost per second
  float reducedScale = 0.3f;   // share of the offset with reduced shake
  float reducedFrequency = 0.5f;  // share of the speed with reduced shake
  float trauma = 0;

  /// The scene's shaker, taken at creation.
  static Ref<CameraShake> instance;

  template <class D>
  static void Describe(D& d) {
    d.Field("cam", &CameraShake::cam);
    d.Field("maxOffset", &CameraShake::maxOffset);
    d.Field("frequency", &CameraShake::frequency);
    d.Field("decay", &CameraShake::decay);
    d.Field("reducedScale", &CameraShake::reducedScale);
    d.Field("reducedFrequency", &CameraShake::reducedFrequency);
    d.Field("trauma", &CameraShake::trauma);
    d.Method("AddTrauma", &CameraShake::AddTrauma);
  }

  /// Adds to the trauma (at most 1 in all).
  void AddTrauma(float amount);
  /// Shakes the scene's camera, when it has a shaker.
  static void Shake(float amount);
  /// The offset the view has now.
  Vec2 Offset() const { return offset_; }

  void Created() override;
  void Destroyed() override;
  void FirstFrame() override;
  /// Moves the drawn view.
  void Frame() override;

 private:
  float phase_ = 0;  // noise cells travelled
  Vec2 offset_;
};

/// Shakes the camera once, on its first frame: a blast or a smash's ring. The shake fades
/// with the effect's distance from the camera, to nothing at `falloff` world units.
class ShakeOnSpawn : public Component {
  TC_COMPONENT(ShakeOnSpawn, Component)
  float amount = 0.5f;
  float falloff = 30;

  template <class D>
  static void Describe(D& d) {
    d.Field("amount", &ShakeOnSpawn::amount);
    d.Field("falloff", &ShakeOnSpawn::falloff);
  }

  void FirstFrame() override;
};

/// Shakes the camera when its unit takes a heavy hit: `amountPerDamage` for each point of the
/// packet's damage from `minDamage` on, at most `maxAmount`.
class ShakeOnHit : public Component {
  TC_COMPONENT(ShakeOnHit, Component)
  float minDamage = 25;
  float amountPerDamage = 0.008f;
  float maxAmount = 0.7f;

  template <class D>
  static void Describe(D& d) {
    d.Field("minDamage", &ShakeOnHit::minDamage);
    d.Field("amountPerDamage", &ShakeOnHit::amountPerDamage);
    d.Field("maxAmount", &ShakeOnHit::maxAmount);
  }

  void FirstFrame() override;
};

}  // namespace tc
