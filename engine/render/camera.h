#pragma once
// The orthographic camera that the world is drawn through.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace tc {

class World;

/// An orthographic camera at its object's position (and rotation). The main camera is the
/// first active one tagged "MainCamera", else the first active one.
class Camera : public Component {
  TC_COMPONENT(Camera, Component)
  /// World units from the centre of the view to its top edge.
  float orthographicSize = 5;
  Color backgroundColor{0.42f, 0.70f, 0.93f, 1};
  /// World units the drawn view is moved by (screen shake). Only drawing sees it: view bounds,
  /// pointer positions and everything the game reads stay on the camera's own position, so a
  /// shake never changes play, and canvases (the HUD) are drawn without it.
  Vec2 drawOffset;

  template <class D>
  static void Describe(D& d) {
    d.Field("orthographicSize", &Camera::orthographicSize);
    d.Field("backgroundColor", &Camera::backgroundColor);
    d.Method("SetOrthographicSize", &Camera::SetOrthographicSize);
  }

  static Camera* Main(World& world);
  static Camera* Main();
  void SetOrthographicSize(float halfHeight) { orthographicSize = halfHeight; }

  /// World units to logical pixels (y down) for a view of width x height pixels.
  Affine2 ViewMatrix(int width, int height) const;
  /// The view the world is drawn through: ViewMatrix moved by `drawOffset`.
  Affine2 DrawViewMatrix(int width, int height) const;
  Vec2 WorldToScreen(Vec2 world, int width, int height) const;
  Vec2 ScreenToWorld(Vec2 screen, int width, int height) const;
  /// The world rectangle in view (ignoring rotation).
  void ViewBounds(int width, int height, Vec2& min, Vec2& max) const;
  /// The world rectangle drawn (ViewBounds moved by `drawOffset`).
  void DrawBounds(int width, int height, Vec2& min, Vec2& max) const;

  /// Joins and leaves the RenderSystem's cameras.
  void Created() override;
  void Destroyed() override;
};

}  // namespace tc
