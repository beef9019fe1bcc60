#pragma once
// Every scene change of the game: a fade that covers the screen, loads the next scene, sets
// game time running again and uncovers it, on real time so it runs while the game is paused.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace tc {

class UIGroup;
class Image;

/// Persistent singleton that owns the full-screen fade overlay. A second copy removes itself at
/// creation. While a fade runs the overlay blocks the pointer, so nothing behind it is pressed
/// twice.
class SceneChangeSentinel : public Component {
  TC_COMPONENT(SceneChangeSentinel, Component)
  /// The overlay whose opacity is faded.
  Ref<UIGroup> grp;
  /// The overlay image whose colour is faded.
  Ref<Image> shiftScreen;
  Color startColor = Color::Black();
  Color endColor = Color::Clear();
  /// Length of each phase: a step adds 0.01 / shiftTime (about 100 x shiftTime steps).
  float shiftTime = 1;
  /// Every scene this game has been in, in order: the first one, then each one loaded.
  std::vector<std::string> scenes;

  static Ref<SceneChangeSentinel> instance;

  template <class D>
  static void Describe(D& d) {
    d.Field("grp", &SceneChangeSentinel::grp);
    d.Field("shiftScreen", &SceneChangeSentinel::shiftScreen);
    d.Field("startColor", &SceneChangeSentinel::startColor);
    d.Field("endColor", &SceneChangeSentinel::endColor);
    d.Field("shiftTime", &SceneChangeSentinel::shiftTime);
    d.Field("scenes", &SceneChangeSentinel::scenes);
    d.Method("LoadScene", &SceneChangeSentinel::LoadScene);
  }

  /// Takes `instance` and survives scene loads; records the scene it was created in.
  void Created() override;
  void Destroyed() override;

  /// Remembers the name and starts the fade. A scene that does not exist is refused with an
  /// error and nothing changes: no button leads nowhere.
  void LoadScene(std::string sceneName);
  /// Frames the new scene runs fully covered before it is uncovered. The run's builders lay the
  /// ground and the background one piece a frame from behind the view, and a new piece is drawn
  /// from the frame after it is made: the first four frames show a half-built view ending in a
  /// hard vertical edge. Counted in frames, not seconds, because that is the builders' pace.
  static constexpr int kCoveredFrames = 8;
  /// A fade is running.
  bool Fading() const { return fades_ > 0; }
  const std::string& sceneName() const { return sceneName_; }

  /// Whether a scene of that name can be loaded; the content's scene list unless replaced
  /// (tests). The menu hides the entries of scenes that do not exist.
  static std::function<bool(std::string_view)>& SceneExists();

 private:
  Routine Fade();
  void Show(float opacity, Color colour);

  std::string sceneName_;
  int fades_ = 0;
};

/// Leaves the current scene for `sceneName` through the sentinel's fade; without a sentinel (a
/// test scene built by hand) the switch happens at the end of this frame with time running again.
void ChangeScene(const std::string& sceneName);

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/ui/image.h"
#include "engine/ui/ui_group.h"
