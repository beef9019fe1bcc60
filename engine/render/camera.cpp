/*
 * Converts between world units and view pixels for a camera, and enters the camera in the world's
 * RenderSystem for as long as it exists. ViewMatrix and ViewBounds use the object's own position,
 * while their Draw counterparts add drawOffset.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/painter.h"
#include "engine/render/render_system.h"

namespace tc {

TC_REGISTER_COMPONENT(Camera);

Camera* Camera::Main(World& world) {
  auto* rs = world.FindSystem<RenderSystem>();
  return rs ? rs->MainCamera() : nullptr;
}

Camera* Camera::Main() {
  World* w = World::CurrentOrNull();
  return w ? Main(*w) : nullptr;
}

Affine2 Camera::ViewMatrix(int width, int height) const {
  return Painter::WorldToScreen(object().position().xy(), object().rotation(), orthographicSize, width, height);
}

Affine2 Camera::DrawViewMatrix(int width, int height) const {
  return Painter::WorldToScreen(object().position().xy() + drawOffset, object().rotation(), orthographicSize, width,
                                height);
}

Vec2 Camera::WorldToScreen(Vec2 world, int width, int height) const { return ViewMatrix(width, height).Apply(world); }

Vec2 Camera::ScreenToWorld(Vec2 screen, int width, int height) const {
  // Inverts ViewMatrix, not the drawn view, so a pointer maps to the same world point during a
  // shake.
  return ViewMatrix(width, height).Inverse().Apply(screen);
}

void Camera::ViewBounds(int width, int height, Vec2& min, Vec2& max) const {
  // The floors keep the rectangle from collapsing and the division from hitting zero. Size 5 at
  // 1280x720 gives half extents of about 8.89 by 5.
  float halfH = std::max(orthographicSize, 1e-4f);
  float halfW = halfH * static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  Vec2 c = object().position().xy();
  min = c - Vec2{halfW, halfH};
  max = c + Vec2{halfW, halfH};
}

void Camera::DrawBounds(int width, int height, Vec2& min, Vec2& max) const {
  ViewBounds(width, height, min, max);
  min = min + drawOffset;
  max = max + drawOffset;
}

void Camera::Created() { world().System<RenderSystem>().AddCamera(this); }

void Camera::Destroyed() {
  if (auto* rs = world().FindSystem<RenderSystem>()) rs->RemoveCamera(this);
}

}  // namespace tc
