/*
 * Combines a widget's colour, tint and group opacity, limiting each before multiplying.
 */
#include "engine/ui/graphic.h"

#include "engine/render/painter.h"

namespace tc {

Color Graphic::DrawColor(float groupAlpha) const {
  Color c = ClampColor(color);
  Color t = ClampColor(tint);
  return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * Clamp01(groupAlpha)};
}

}  // namespace tc
