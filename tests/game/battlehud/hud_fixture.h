#pragma once
// A run's interface in miniature: a canvas, a bar container and a hero unit to poll.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/units/unit_base.h"

namespace tc::test {

class HudFixture {
 public:
  HudFixture() {
    Time::Reset();
    canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* rt = canvas->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    hero = world.CreateObject("Player")->AddComponent<UnitBase>();
  }

  /// A child of the canvas with a fixed rectangle.
  SceneObject* Panel(const std::string& name, Vec2 size, SceneObject* parent = nullptr) {
    auto* o = world.CreateObject(name, parent ? parent : canvas);
    o->AddComponent<RectTransform>()->sizeDelta = size;
    return o;
  }

  /// A bar block: a rectangle `width` wide, pinned at its left, with a filled image child.
  AssetRef<ObjectTemplate> Block(float width) {
    auto t = std::make_unique<ObjectTemplate>();
    t->assetName = "block";
    t->root = Json::parse(R"({"name": "Block", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
         "sizeDelta": [)" + std::to_string(width) + R"(, 10]},
        {"type": "TargetImage", "target": "Fill:Image"}],
      "children": [{"name": "Fill", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "imageType": "Filled"}]}]})");
    templates.push_back(std::move(t));
    return AssetRef<ObjectTemplate>(templates.back().get());
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(Time::kHeadlessFrameTime);
  }

  World world;
  SceneObject* canvas = nullptr;
  UnitBase* hero = nullptr;
  std::vector<std::unique_ptr<ObjectTemplate>> templates;
};

}  // namespace tc::test
