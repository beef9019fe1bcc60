#pragma once
// An overlay that shows more as a stat falls (a red vignette at low health).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/units/linkable_stat.h"

namespace tc {

class SceneObject;
class UIGroup;

/// Drives `grp`'s opacity from the linked stat's fraction: clear at `startAlphaing` and above,
/// fully shown at `stopAlphaing` and below.
class Reddenator : public Component {
  TC_COMPONENT(Reddenator, Component)
  Ref<SceneObject> linkObject;
  Ref<Component> linkTarget;  // a component that is a LinkableStat
  int32_t linkId = 0;
  Ref<UIGroup> grp;
  float startAlphaing = 0.5f;  // fraction of the maximum where the overlay starts to show
  float stopAlphaing = 0.1f;   // fraction where it is fully opaque

  template <class D>
  static void Describe(D& d) {
    d.Field("linkObject", &Reddenator::linkObject);
    d.Field("linkTarget", &Reddenator::linkTarget);
    d.Field("linkId", &Reddenator::linkId);
    d.Field("grp", &Reddenator::grp);
    d.Field("startAlphaing", &Reddenator::startAlphaing);
    d.Field("stopAlphaing", &Reddenator::stopAlphaing);
  }

  /// Links the source.
  void FirstFrame() override;
  /// Sets the overlay's opacity from the stat's fraction.
  void Frame() override;

  /// The opacity for a stat fraction `r`, limited to 0..1.
  float AlphaFor(float r) const;

 private:
  StatOf source_;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
#include "engine/ui/ui_group.h"
