#pragma once
// A canvas fixture for the interface tests and a component that records the calls it gets.
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace tc::test {

/// Records every bound call it receives as "Method(arg)".
class CallRecorder : public Component {
  TC_COMPONENT(CallRecorder, Component)
  std::vector<std::string> calls;

  template <class D>
  static void Describe(D& d) {
    d.Method("Poke", &CallRecorder::Poke);
    d.Method("Count", &CallRecorder::Count);
    d.Method("Scale", &CallRecorder::Scale);
    d.Method("Say", &CallRecorder::Say);
    d.Method("Toggle", &CallRecorder::Toggle);
  }
  void Poke() { calls.push_back("Poke()"); }
  void Count(int n) { calls.push_back("Count(" + std::to_string(n) + ")"); }
  void Scale(float f) { calls.push_back("Scale(" + std::to_string(f) + ")"); }
  void Say(std::string s) { calls.push_back("Say(" + s + ")"); }
  void Toggle(bool b) { calls.push_back(std::string("Toggle(") + (b ? "true" : "false") + ")"); }
};

/// A 1280 x 720 canvas with helpers to place widgets by centre and size in canvas pixels.
class UiFixture {
 public:
  UiFixture() {
    auto& ps = ProjectSettings::Current();
    savedW_ = ps.logicalWidth;
    savedH_ = ps.logicalHeight;
    ps.logicalWidth = 1280;
    ps.logicalHeight = 720;
    canvasObject = world.CreateObject("HUD");
    canvas = canvasObject->AddComponent<Canvas>();
  }
  ~UiFixture() {
    ProjectSettings::Current().logicalWidth = savedW_;
    ProjectSettings::Current().logicalHeight = savedH_;
  }
  /// An object under `parent` (the canvas by default) pinned at the canvas centre plus `offset`.
  SceneObject* Widget(const std::string& name, Vec2 offset, Vec2 size, SceneObject* parent = nullptr) {
    SceneObject* o = world.CreateObject(name, parent ? parent : canvasObject);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchoredPosition = offset;
    rt->sizeDelta = size;
    return o;
  }
  /// Screen point (y down) of a canvas-centre offset (y up).
  static Vec2 Screen(Vec2 offset) { return {640 + offset.x, 360 - offset.y}; }
  UiSystem& ui() { return world.System<UiSystem>(); }

  World world;
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;

 private:
  int savedW_, savedH_;
};

}  // namespace tc::test
