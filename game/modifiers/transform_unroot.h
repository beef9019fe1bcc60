#pragma once
// Lifts an object out of its parent, so it no longer moves with it.
#include "engine/core/component.h"

namespace tc {

/// Moves its object one level up the hierarchy on its first frame, keeping its world pose.
class TransformUnroot : public Component {
  TC_COMPONENT(TransformUnroot, Component)

  template <class D>
  static void Describe(D&) {}

  /// Makes the grandparent the parent; nothing happens to an object without a parent.
  void FirstFrame() override;
};

}  // namespace tc
