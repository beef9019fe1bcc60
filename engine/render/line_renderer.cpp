/*
 * Draws a polyline whose width and colour change gradually from start to end, and reports the box
 * around it. Draw and WorldBounds both take their points from WorldPoints, so they agree on
 * whether positions are in world space or relative to the object.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/painter.h"

namespace tc {

TC_REGISTER_COMPONENT(LineRenderer);

// A negative count empties the line; growing it adds default points at the end.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index < 0 || index >= positionCount()) {
    Log::ErrorOnce("line-index:" + object().Path(),
                   object().Path() + ": line point " + std::to_string(index) + " is outside 0.." +
                       std::to_string(positionCount() - 1));
    return;
  }
  positions[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return positions[static_cast<size_t>(index)];
}

void LineRenderer::WorldPoints(std::vector<Vec2>& out) const {
  out.clear();
  const Affine2& m = object().WorldMatrix();
  for (const Vec3& p : positions) out.push_back(useWorldSpace ? p.xy() : m.Apply(p.xy()));
}

void LineRenderer::Draw(Painter& painter) {
  if (positions.size() < 2) return;
  std::vector<Vec2> pts;
  WorldPoints(pts);
  const size_t n = pts.size();
  // Width and colour run over the length, so unevenly spaced points do not bend the gradient.
  std::vector<float> along(n, 0);
  // Points at x = 0, 1 and 4 give distances 0, 1 and 4, so the middle one gets t = 0.25, not 0.5.
  for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vec2::Distance(pts[i - 1], pts[i]);
  const float length = along[n - 1];
  std::vector<float> widths(n);
  std::vector<Color> colors(n);
  for (size_t i = 0; i < n; ++i) {
    // When all points coincide the length is 0, so t comes from the index; n is at least 2 here.
    float t = length > 0 ? along[i] / length : static_cast<float>(i) / static_cast<float>(n - 1);
    widths[i] = std::max(Lerp(startWidth, endWidth, t), 0.0f);
    colors[i] = ClampColor(Color::Lerp(startColor, endColor, t));
  }
  painter.StrokePath(pts, widths, colors, loop);
}

bool LineRenderer::WorldBounds(Vec2& min, Vec2& max) const {
  if (positions.empty()) return false;
  std::vector<Vec2> pts;
  WorldPoints(pts);
  // Widths in between never exceed the wider end, so that end sets the margin.
  float pad = std::max(startWidth, endWidth);
  min = max = pts[0];
  for (Vec2 p : pts) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  min -= Vec2{pad, pad};
  max += Vec2{pad, pad};
  return true;
}

}  // namespace tc
