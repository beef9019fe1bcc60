#pragma once
// A strip through a list of points (lasers, ropes, aiming lines).
#include <vector>

#include "engine/render/renderer.h"

namespace tc {

/// A line through `positions` whose width and colour run from the start values to the end values
/// over its length.
class LineRenderer : public Renderer {
  TC_COMPONENT(LineRenderer, Renderer)
  std::vector<Vec3> positions;
  /// Points are world positions; otherwise they are in the object's own frame.
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 0.1f;  // world units
  float endWidth = 0.1f;    // world units
  Color startColor = Color::White();
  Color endColor = Color::White();

  template <class D>
  static void Describe(D& d) {
    Renderer::Describe(d);
    d.Field("positions", &LineRenderer::positions);
    d.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    d.Field("loop", &LineRenderer::loop);
    d.Field("startWidth", &LineRenderer::startWidth);
    d.Field("endWidth", &LineRenderer::endWidth);
    d.Field("startColor", &LineRenderer::startColor);
    d.Field("endColor", &LineRenderer::endColor);
    d.Method("SetPositionCount", &LineRenderer::SetPositionCount);
    d.Method("SetWidth", &LineRenderer::SetWidth);
  }

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int count);
  /// Sets point `index`; an index outside the list is logged and ignored.
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;
  void SetWidth(float width) { startWidth = endWidth = width; }
  void SetColors(Color start, Color end) {
    startColor = start;
    endColor = end;
  }

  /// Draws the strip in world units.
  void Draw(Painter& painter) override;
  bool WorldBounds(Vec2& min, Vec2& max) const override;

 private:
  void WorldPoints(std::vector<Vec2>& out) const;
};

}  // namespace tc
