#pragma once
// Shared opacity and switches for a whole branch of the interface.
#include "engine/core/component.h"

namespace tc {

/// Multiplies the opacity of every widget below it and can make the branch ignore the pointer
/// (interactable: widgets stay visible but do not respond; blocksRaycasts: presses go through).
class UIGroup : public Component {
  TC_COMPONENT(UIGroup, Component)
  float alpha = 1;  // 0..1; values outside are limited
  bool interactable = true;
  bool blocksRaycasts = true;
  /// The branch ignores the groups above this one.
  bool ignoreParentGroups = false;

  template <class D>
  static void Describe(D& d) {
    d.Field("alpha", &UIGroup::alpha);
    d.Field("interactable", &UIGroup::interactable);
    d.Field("blocksRaycasts", &UIGroup::blocksRaycasts);
    d.Field("ignoreParentGroups", &UIGroup::ignoreParentGroups);
    d.Method("SetAlpha", &UIGroup::SetAlpha);
    d.Method("SetInteractable", &UIGroup::SetInteractable);
    d.Method("SetBlocksRaycasts", &UIGroup::SetBlocksRaycasts);
  }

  void SetAlpha(float a) { alpha = Clamp01(a); }
  void SetInteractable(bool on) { interactable = on; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts = on; }
  /// The opacity in force, limited to 0..1.
  float EffectiveAlpha() const;
};

}  // namespace tc
