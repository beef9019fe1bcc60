/*
 * Supplies plain value maths with no shared state: vectors, colours, 2D transforms and scalar
 * helpers. Affine2 ties them together: Compose builds a matrix from position, angle and scale,
 * operator* chains parent and child, and RotationDeg and Scale take the matrix apart again. Depth
 * stays out of the matrix, so code that needs z carries it beside the transform.
 */
#pragma once
// Small value types: 2- and 3-vectors, colours, 2D affine transforms.
#include <cmath>
#include <cstdint>

namespace tc {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrLength() const { return x * x + y * y; }
  // A vector of length 1e-6 or less has no usable direction and gives zero instead of a division
  // by almost nothing, so the result can have length 0.
  Vec2 Normalized() const {
    float l = Length();
    return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{};
  }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float xx, float yy, float zz = 0) : x(xx), y(yy), z(zz) {}
  // An implicit Vec2 brings z = 0, so passing one where a position is set also resets the depth.
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: 2D code passes Vec2 freely
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

/// RGBA colour, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
  }
};

/// 2D affine transform [a c tx; b d ty] acting on column vectors; z rides along unscaled.
struct Affine2 {
  // The brace lists below rely on this order, column by column: (a, b) is the image of the x axis,
  // (c, d) that of the y axis, (tx, ty) the origin. The defaults are the identity.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  /// Translation, then rotation (degrees, counter-clockwise), then scale: T * R * S.
  static Affine2 Compose(Vec2 pos, float rotationDeg, Vec2 scale) {
    float r = rotationDeg * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    // With pos (10, 0), 90 degrees and scale (2, 1) this gives a = 0, b = 2, c = -1, d = 0, so
    // Apply takes (1, 0) to (10, 2).
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, pos.x, pos.y};
  }
  // The right-hand transform acts first, so parent * local maps a child's points through the
  // child, then the parent.
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float Determinant() const { return a * d - b * c; }
  Affine2 Inverse() const {
    float det = Determinant();
    // A transform flattened to no area cannot be undone; the identity comes back, so coordinates
    // pass through unchanged.
    if (std::fabs(det) < 1e-12f) return {};
    float id = 1.0f / det;
    Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
    // The inverse must bring (tx, ty) back to the origin, so the offset goes through the new
    // linear part and is negated.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
  /// Rotation in degrees of the x axis, taking a mirror into account as Unity-style flips do.
  float RotationDeg() const {
    if (Determinant() < 0) return std::atan2(-b, -a) * kRadToDeg;
    return std::atan2(b, a) * kRadToDeg;
  }
  // Pairs with RotationDeg by putting a mirror on x: scale (1, -1) at 0 degrees reads back as (-1,
  // 1) with a half turn, which is the same matrix.
  Vec2 Scale() const {
    float sx = std::sqrt(a * a + b * b), sy = std::sqrt(c * c + d * d);
    if (Determinant() < 0) sx = -sx;
    return {sx, sy};
  }
};

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
/// A colour channel of 0..1 as a byte, rounded, out-of-range values clamped.
inline uint8_t ChannelByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float MoveTowards(float cur, float target, float maxDelta) {
  // Landing exactly on the target prevents overshoot: from 0 to 1 by 0.4 gives 0.4, 0.8, then 1.
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }

}  // namespace tc
