#pragma once
// Geometry of shattering: cutting a rectangle into convex shards and cutting art to a shard.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace tc {

struct SpriteArt;
class Sprite;

/// Cuts the rectangle lo..hi into `count` convex pieces (counter-clockwise) by straight cuts at
/// random angles through points near the middle of the largest piece so far. The cuts come from a
/// stream of their own seeded by `seed`, so cutting never shifts the game's random sequence and
/// the same seed always gives the same pieces.
std::vector<std::vector<Vec2>> CutRectangle(Vec2 lo, Vec2 hi, int count, uint64_t seed);

/// The part of `subject` (any simple polygon) inside the convex counter-clockwise `clip`.
std::vector<Vec2> ClipToConvex(const std::vector<Vec2>& subject, const std::vector<Vec2>& clip);

/// The runs of the path `points` that lie inside the convex counter-clockwise `clip`.
std::vector<std::vector<Vec2>> ClipPathToConvex(const std::vector<Vec2>& points, bool closed,
                                                const std::vector<Vec2>& clip);

/// Signed area (positive counter-clockwise) and centroid of a polygon.
float PolygonArea(const std::vector<Vec2>& polygon);
Vec2 PolygonCentroid(const std::vector<Vec2>& polygon);

/// The art of `sprite` that lies inside `piece`, moved so that `pivot` is its origin; every
/// filled shape becomes a polygon, every stroke the runs of it inside the piece. Empty when
/// nothing of the sprite lies there.
SpriteArt ShardArt(const Sprite& sprite, const std::vector<Vec2>& piece, Vec2 pivot);

}  // namespace tc
