#pragma once
// The persistent table of values shared by the whole game: one colour per side.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/units/affinity.h"

namespace tc {

/// Persistent singleton: the first copy survives scene loads, later copies remove themselves.
class GlobalValues : public Component {
  TC_COMPONENT(GlobalValues, Component)
  static Ref<GlobalValues> instance;

  std::vector<Color> affinityColors;  // indexed by the number of an Affinity

  template <class D>
  static void Describe(D& d) {
    d.Field("affinityColors", &GlobalValues::affinityColors);
  }

  /// Takes `instance`, or destroys this copy's object when one exists.
  void Created() override;

  /// Entry number `affinity` of `affinityColors`; white (with an error in the log) when the
  /// list is too short.
  Color GetAffinityColor(Affinity affinity) const;
};

}  // namespace tc
