#pragma once
// Helpers of the render tests: sprites made in code and pixel reads of offscreen frames.
#include <SDL.h>

#include <string>

#include "engine/core/project_settings.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"

namespace tc::test {

struct Rgba {
  int r, g, b, a;
};

inline Rgba PixelAt(SDL_Surface* s, int x, int y) {
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + static_cast<long>(y) * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

/// A plain shape sprite in the "test" atlas, without an outline.
inline Sprite* MakeShapeSprite(const std::string& name, ShapeType type, Color fill, Vec2 size = {1, 1}) {
  ArtShape s;
  s.type = type;
  s.fill = fill;
  s.size = size;
  s.radius = size.x * 0.5f;
  s.outlineWidth = 0;
  SpriteArt art;
  art.shapes = {s};
  art.pixelsPerUnit = 32;
  art.boundsMin = size * -0.5f;
  art.boundsMax = size * 0.5f;
  return SpriteLibrary::Add("test", name, art, ArtAtlas{});
}

/// Sets the logical screen to w x h for the test's lifetime.
class LogicalSize {
 public:
  LogicalSize(int w, int h) {
    auto& ps = ProjectSettings::Current();
    w_ = ps.logicalWidth;
    h_ = ps.logicalHeight;
    ps.logicalWidth = w;
    ps.logicalHeight = h;
  }
  ~LogicalSize() {
    ProjectSettings::Current().logicalWidth = w_;
    ProjectSettings::Current().logicalHeight = h_;
  }

 private:
  int w_, h_;
};

/// A camera at the origin showing `halfHeight` units above and below, on a black background.
inline Camera* AddCamera(World& world, float halfHeight = 5) {
  SceneObject* o = world.CreateObject("Main Camera");
  o->tag = "MainCamera";
  auto* cam = o->AddComponent<Camera>();
  cam->orthographicSize = halfHeight;
  cam->backgroundColor = Color::Black();
  return cam;
}

}  // namespace tc::test
