#pragma once
// Menu entries that lead to a scene the game may not have yet.
#include <string>

#include "engine/core/component.h"

namespace tc {

/// Hides its scene object at creation when no scene named `sceneName` exists, so no button
/// leads nowhere.
class SceneEntry : public Component {
  TC_COMPONENT(SceneEntry, Component)
  std::string sceneName;

  template <class D>
  static void Describe(D& d) {
    d.Field("sceneName", &SceneEntry::sceneName);
  }

  void Created() override;
};

}  // namespace tc
