#pragma once
// Whether a unit stands on ground, and whether that ground is a drop-through platform.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/collider2d.h"
#include "game/units/unit_events.h"

namespace tc {

/// On a small object at the unit's feet: every frame, looks for ground in a circle of 0.1 world
/// units around itself and announces landing and take-off.
class GroundChecker : public Component {
  TC_COMPONENT(GroundChecker, Component)
  std::vector<std::string> groundLayers;  // names of the layers that count as ground
  std::string platformLayer;              // the layer of drop-through platforms
  bool onGround = false;
  bool onPlatform = false;  // stays set until the unit leaves the ground
  /// On landing.
  SimpleEvent OnGrounded;
  /// On leaving the ground.
  SimpleEvent OnLaunched;

  static constexpr float kCheckRadius = 0.1f;  // world units

  template <class D>
  static void Describe(D& d) {
    d.Field("groundLayers", &GroundChecker::groundLayers);
    d.Field("platformLayer", &GroundChecker::platformLayer);
    d.Field("onGround", &GroundChecker::onGround);
    d.Field("onPlatform", &GroundChecker::onPlatform);
  }

  /// Turns the layer names into a mask, reporting names the project does not have.
  void FirstFrame() override;
  /// The ground test.
  void Frame() override;

  /// The layers that count as ground, as a mask (known from the first frame on).
  uint32_t groundMask() const { return mask_; }
  /// The collider found by the last test, or null.
  Collider2D* touchedCollider() const { return touchedCollider_.Get(); }

 private:
  uint32_t mask_ = 0;
  Ref<Collider2D> touchedCollider_;
  std::vector<Collider2D*> found_;
};

}  // namespace tc
