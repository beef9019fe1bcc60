#include "game/modes/scene_change_sentinel.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_group.h"

namespace tc {

TC_REGISTER_COMPONENT(SceneChangeSentinel);

Ref<SceneChangeSentinel> SceneChangeSentinel::instance;

namespace {
// Seconds of real time between two steps of a phase (each step waits at least one frame).
constexpr double kStepSeconds = 0.01;
// The phase's progress per step is 0.01 / shiftTime; a float sum of a hundred of them can fall
// short of 1 by a rounding error, which would add a step.
constexpr double kProgressTolerance = 1e-6;
}  // namespace

std::function<bool(std::string_view)>& SceneChangeSentinel::SceneExists() {
  static std::function<bool(std::string_view)> exists = [](std::string_view name) {
    const auto names = SceneNames();
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  return exists;
}

void SceneChangeSentinel::Created() {
  if (instance && instance.Get() != this) {
    world().Destroy(&object());
    return;
  }
  instance = this;
  KeepAcrossScenes(&object());
  if (!world().sceneName().empty()) scenes.push_back(world().sceneName());
  Show(0, endColor);
}

void SceneChangeSentinel::Destroyed() {
  if (instance.Get() == this) instance.Reset();
}

void SceneChangeSentinel::LoadScene(std::string name) {
  if (!SceneExists() || !SceneExists()(name)) {
    Log::Error("SceneChangeSentinel: no scene named '{}'; staying in '{}'", name, world().sceneName());
    return;
  }
  sceneName_ = std::move(name);
  StartRoutine(Fade());
}

void SceneChangeSentinel::Show(float opacity, Color colour) {
  if (UIGroup* g = grp.Get()) {
    g->SetAlpha(opacity);
    g->SetBlocksRaycasts(Fading());
  }
  if (Image* img = shiftScreen.Get()) img->SetColor(colour);
}

Routine SceneChangeSentinel::Fade() {
  ++fades_;
  // A later LoadScene starts a second fade beside this one; each loads the name it was given.
  const std::string target = sceneName_;
  const double step = kStepSeconds / std::max(shiftTime, 1e-3f);
  double t = 0;
  while (t < 1 - kProgressTolerance) {
    Show(static_cast<float>(t), Color::Lerp(startColor, endColor, static_cast<float>(std::clamp(t, 0.0, 1.0))));
    t += step;
    co_await RealSeconds(kStepSeconds);
  }
  scenes.push_back(target);
  Scenes::Load(target);
  Time::timeScale = 1;
  for (int i = 0; i < kCoveredFrames; ++i) {
    Show(1, endColor);
    co_await NextFrame{};
  }
  t = 0;
  while (t < 1 - kProgressTolerance) {
    Show(static_cast<float>(1 - t), Color::Lerp(endColor, startColor, static_cast<float>(std::clamp(t, 0.0, 1.0))));
    t += step;
    co_await RealSeconds(kStepSeconds);
  }
  --fades_;
  Show(0, startColor);
}

void ChangeScene(const std::string& sceneName) {
  if (SceneChangeSentinel* sentinel = SceneChangeSentinel::instance.Get()) {
    sentinel->LoadScene(sceneName);
    return;
  }
  // A paused or finished run froze time; the next scene starts at normal speed.
  Time::timeScale = 1;
  Scenes::Load(sceneName);
}

}  // namespace tc
