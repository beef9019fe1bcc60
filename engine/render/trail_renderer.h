#pragma once
// A fading ribbon left behind a moving object.
#include <deque>

#include "engine/render/renderer.h"

namespace tc {

/// Leaves a ribbon of points behind its object that live `time` seconds of game time; the
/// newest end has the start width and colour, the oldest the end ones.
class TrailRenderer : public Renderer {
  TC_COMPONENT(TrailRenderer, Renderer)
  float time = 0.4f;              // seconds a point lives
  float startWidth = 0.3f;        // world units
  float endWidth = 0.0f;          // world units
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  float minVertexDistance = 0.1f;  // world units between kept points
  bool emitting = true;

  template <class D>
  static void Describe(D& d) {
    Renderer::Describe(d);
    d.Field("time", &TrailRenderer::time);
    d.Field("startWidth", &TrailRenderer::startWidth);
    d.Field("endWidth", &TrailRenderer::endWidth);
    d.Field("startColor", &TrailRenderer::startColor);
    d.Field("endColor", &TrailRenderer::endColor);
    d.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    d.Field("emitting", &TrailRenderer::emitting);
    d.Method("Clear", &TrailRenderer::Clear);
    d.Method("SetEmitting", &TrailRenderer::SetEmitting);
  }

  /// Forgets every point.
  void Clear();
  void SetEmitting(bool on) { emitting = on; }
  void SetColors(Color start, Color end) {
    startColor = start;
    endColor = end;
  }
  size_t PointCount() const { return points_.size(); }

  /// Records the object's position and lets old points die (runs headless too).
  void Frame() override;
  void Draw(Painter& painter) override;
  bool WorldBounds(Vec2& min, Vec2& max) const override;

 private:
  struct Point {
    Vec2 pos;
    double born;  // game seconds
  };
  std::deque<Point> points_;
};

}  // namespace tc
