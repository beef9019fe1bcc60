#pragma once
// Pausing and resuming a run from its pause and resume buttons.
#include "engine/core/component.h"

namespace tc {

class SceneObject;

/// Shows the pause panel and freezes game time; the banner shows while paused. Losing the
/// window's focus pauses the run too; only the player's resume ends that pause.
class GamePauseServant : public Component {
  TC_COMPONENT(GamePauseServant, Component)
  Ref<SceneObject> pausePanel;

  template <class D>
  static void Describe(D& d) {
    d.Field("pausePanel", &GamePauseServant::pausePanel);
    d.Method("Pause", &GamePauseServant::Pause);
    d.Method("UnPause", &GamePauseServant::UnPause);
  }

  /// Bound to the pause button.
  void Pause();
  /// Bound to the resume button.
  void UnPause();

  /// Listens for the window losing focus.
  void Created() override;
  /// The pause key (Escape, the gamepad's Start) pauses a running run; the pause panel's own
  /// keys resume it.
  void Frame() override;

 private:
  void SetPaused(bool paused);
  void FocusChanged(bool focused);
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
