#pragma once
// One staggered fade of a menu: a set of interface groups driven to the same opacity.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/serialize.h"
#include "engine/ui/ui_group.h"

namespace tc {

/// A fade between two opacities over `time` seconds; `startNext` seconds after it begins, the
/// displayer starts the next fade of its list.
struct MenuSequence {
  TC_RECORD(MenuSequence)
  std::vector<Ref<UIGroup>> cGroups;
  float startAlpha = 0;
  float endAlpha = 1;
  /// The opacity last applied through SetAlpha.
  float currentAlpha = 0;
  /// Seconds the fade takes.
  float time = 0;
  /// Seconds from the start of this fade to the start of the next.
  float startNext = 0;

  template <class D>
  static void Describe(D& d) {
    d.Field("cGroups", &MenuSequence::cGroups);
    d.Field("startAlpha", &MenuSequence::startAlpha);
    d.Field("endAlpha", &MenuSequence::endAlpha);
    d.Field("currentAlpha", &MenuSequence::currentAlpha);
    d.Field("time", &MenuSequence::time);
    d.Field("startNext", &MenuSequence::startNext);
  }

  /// Puts every group at `endAlpha` when `reverse`, else at `startAlpha`; `currentAlpha` stays.
  void Reset(bool reverse);
  /// Applies `alpha` to every group and remembers it.
  void SetAlpha(float alpha);
};

}  // namespace tc
