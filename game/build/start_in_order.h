#pragma once
// The run's start-up order for the hero: build, then what reads the build.
#include "engine/core/component.h"
#include "game/battlehud/object_bar_display.h"
#include "game/brains/player_controller_proxy.h"
#include "game/build/player_upgrader.h"

namespace tc {

/// In the run scene. On its first frame: the hero's build, the hit-point bar and the energy bar
/// (which read the maxima the build wrote), then the control proxy (which shows the skill icons
/// the build chose).
class StartInOrder : public Component {
  TC_COMPONENT(StartInOrder, Component)
  Ref<PlayerUpgrader> upgrade;
  Ref<ObjectBarDisplay> hpBar;
  Ref<ObjectBarDisplay> enBar;
  Ref<PlayerControllerProxy> controllerProxy;

  template <class D>
  static void Describe(D& d) {
    d.Field("upgrade", &StartInOrder::upgrade);
    d.Field("hpBar", &StartInOrder::hpBar);
    d.Field("enBar", &StartInOrder::enBar);
    d.Field("controllerProxy", &StartInOrder::controllerProxy);
  }

  /// Runs the four set-ups in order; a missing one is skipped.
  void FirstFrame() override;
};

}  // namespace tc
