/*
 * Keeps a trail of timed positions and draws it as one tapering path. Frame drops expired points
 * from the front of points_ and adds new ones at the back, so the deque stays ordered by age; Draw
 * and WorldBounds only read it.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/painter.h"

namespace tc {

TC_REGISTER_COMPONENT(TrailRenderer);

void TrailRenderer::Clear() { points_.clear(); }

void TrailRenderer::Frame() {
  // The oldest point is in front, so the loop can stop at the first one still alive. This runs
  // before the emitting test so that a stopped trail still fades out.
  const double now = Time::time;
  while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
  if (!emitting) return;
  Vec2 here = object().position().xy();
  // The floor keeps a minimum distance of 0 from adding a point every frame while the object
  // stands still.
  float minD = std::max(minVertexDistance, 1e-4f);
  if (points_.empty() || Vec2::Distance(points_.back().pos, here) >= minD) points_.push_back({here, now});
}

void TrailRenderer::Draw(Painter& painter) {
  std::vector<Vec2> pts;
  std::vector<double> born;
  for (const Point& p : points_) {
    pts.push_back(p.pos);
    born.push_back(p.born);
  }
  // The head follows the object between kept points.
  if (emitting) {
    Vec2 here = object().position().xy();
    // This extra head is only drawn, never stored, and is left out when it would coincide with the
    // last point.
    if (pts.empty() || Vec2::Distance(pts.back(), here) > 1e-4f) {
      pts.push_back(here);
      born.push_back(Time::time);
    }
  }
  // A path needs two points, and `time` is the divisor below.
  if (pts.size() < 2 || time <= 0) return;
  const size_t n = pts.size();
  std::vector<float> widths(n);
  std::vector<Color> colors(n);
  for (size_t i = 0; i < n; ++i) {
    // With time 0.4, a point 0.1 seconds old has age 0.25, so widths 0.3 to 0 give 0.225.
    float age = Clamp01(static_cast<float>((Time::time - born[i]) / time));
    widths[i] = std::max(Lerp(startWidth, endWidth, age), 0.0f);
    colors[i] = ClampColor(Color::Lerp(startColor, endColor, age));
  }
  painter.StrokePath(pts, widths, colors, false);
}

bool TrailRenderer::WorldBounds(Vec2& min, Vec2& max) const {
  Vec2 here = object().position().xy();
  // Starting from the object's position gives usable bounds even without points.
  min = max = here;
  for (const Point& p : points_) {
    min = {std::min(min.x, p.pos.x), std::min(min.y, p.pos.y)};
    max = {std::max(max.x, p.pos.x), std::max(max.y, p.pos.y)};
  }
  float pad = std::max(startWidth, endWidth);
  min -= Vec2{pad, pad};
  max += Vec2{pad, pad};
  return true;
}

}  // namespace tc
