/*
 * Computes the uniform scale and centring offset that fit the logical screen into a window, and
 * maps points both ways with them.
 */
#include "engine/platform/window_letterbox.h"

#include <algorithm>

namespace tc {

WindowLetterbox WindowLetterbox::Fit(Vec2 window, Vec2 logical) {
  WindowLetterbox b;
  b.logicalSize = logical;
  if (window.x <= 0 || window.y <= 0 || logical.x <= 0 || logical.y <= 0) return b;
  // The tighter axis decides: 1280x720 in 1600x1000 gives min(1.25, 1.39) = 1.25, leaving bars of
  // 50 pixels above and below.
  b.scale = std::min(window.x / logical.x, window.y / logical.y);
  b.offset = (window - logical * b.scale) * 0.5f;
  return b;
}

Vec2 WindowLetterbox::WindowToLogical(Vec2 windowPoint) const { return (windowPoint - offset) / scale; }

Vec2 WindowLetterbox::LogicalToWindow(Vec2 logicalPoint) const { return logicalPoint * scale + offset; }

Vec2 WindowLetterbox::NormalizedToLogical(Vec2 normalized) const {
  return {normalized.x * logicalSize.x, normalized.y * logicalSize.y};
}

bool WindowLetterbox::Contains(Vec2 windowPoint) const {
  Vec2 p = WindowToLogical(windowPoint);
  return p.x >= 0 && p.y >= 0 && p.x < logicalSize.x && p.y < logicalSize.y;
}

}  // namespace tc
