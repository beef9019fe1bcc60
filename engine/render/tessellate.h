#pragma once
// Turning flat shapes into coloured triangles: polygons, circles, strokes and outlined art shapes.
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace tc {

struct ArtShape;

/// A corner of a coloured triangle.
struct ColorVertex {
  Vec2 pos;
  Color color;
};

/// Appends the triangles of a simple polygon (convex or not, either winding) by ear clipping.
void TessellatePolygon(std::span<const Vec2> points, Color color, std::vector<ColorVertex>& out);
/// Appends an ellipse as a fan of `segments` triangles (a circle when both radii agree).
void TessellateEllipse(Vec2 center, Vec2 radii, float rotationDeg, int segments, Color color,
                       std::vector<ColorVertex>& out);
/// Appends a path of constant width with round joins and round ends.
void TessellateStroke(std::span<const Vec2> points, float width, bool closed, int roundSegments, Color color,
                      std::vector<ColorVertex>& out);
/// The boundary of a filled shape (Polygon, Circle, Ellipse, Rect) as a closed path.
std::vector<Vec2> ShapeBoundary(const ArtShape& shape, int roundSegments);
/// Appends one art shape: its outline (when it has one) and then its fill. `unitsPerPixel` sets
/// how finely curves are cut.
void TessellateShape(const ArtShape& shape, float unitsPerPixel, std::vector<ColorVertex>& out);
/// Segments for a curve of `radius` world units drawn at `unitsPerPixel`.
int CurveSegments(float radius, float unitsPerPixel);

}  // namespace tc
