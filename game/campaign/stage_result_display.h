#pragma once
// On the run's game-over panel: after a stage won, its first-completion reward and the unlock
// message it gave; hidden after endless runs and stages lost.
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/serialize.h"
#include "engine/ui/text.h"

namespace tc {

class StageResultDisplay : public Component {
  TC_COMPONENT(StageResultDisplay, Component)
  /// Shown only with a result; the texts are inside it.
  Ref<SceneObject> card;
  /// "+250" on a first completion, "ALREADY COMPLETE" after a replay of a completed stage.
  Ref<Text> rewardText;
  /// The unlock message, or empty.
  Ref<Text> unlockText;

  template <class D>
  static void Describe(D& d) {
    d.Field("card", &StageResultDisplay::card);
    d.Field("rewardText", &StageResultDisplay::rewardText);
    d.Field("unlockText", &StageResultDisplay::unlockText);
  }

  /// Runs while the panel shows, which is after the run has ended.
  void Frame() override { Refresh(); }
  void Refresh();
};

}  // namespace tc
