#pragma once
// Darkens a skill button while the skill cools down.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tc {

class Image;
class ConditionCooldown;

/// The cover's fill is the share of the cooldown still to run: full right after use, empty when ready.
class UICooldownCover : public Component {
  TC_COMPONENT(UICooldownCover, Component)
  Ref<Image> cooldownCover;  // empty: the image on this object
  Ref<ConditionCooldown> cooldown;

  template <class D>
  static void Describe(D& d) {
    d.Field("cooldownCover", &UICooldownCover::cooldownCover);
    d.Field("cooldown", &UICooldownCover::cooldown);
  }

  /// Fills an empty cover from this object and reports a missing cooldown.
  void FirstFrame() override;
  /// Sets the cover's fill from the cooldown.
  void Frame() override;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/ui/image.h"
#include "game/skills/condition_cooldown.h"
