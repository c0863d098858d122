/*
 * Plain value arithmetic in floats, with angles given in degrees at the interface and converted to
 * radians only for the trigonometry. Transforms are built from translation, rotation and scale,
 * chained by multiplication, and inverted to take a point back into local space.
 */
#pragma once
// Small value types shared by every engine module: vectors, colours and the
// 2D affine transform used for the scene hierarchy.
#include <algorithm>
#include <cmath>

namespace tc {

constexpr float kPi = 3.14159265358979323846f;
inline float degToRad(float d) { return d * kPi / 180.0f; }
inline float radToDeg(float r) { return r * 180.0f / kPi; }
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// t is not clamped: 1.5 goes half the distance beyond b.
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

struct Vec2 {
  float x = 0, y = 0;
  Vec2() = default;
  Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  Vec2 operator/(float s) const { return {x / s, y / s}; }
  bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  Vec3() = default;
  Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 passes wherever a Vec3 is expected, with z 0.
  Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  bool operator==(const Vec3&) const = default;
  Vec2 xy() const { return {x, y}; }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)}; }

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  static Color white() { return {1, 1, 1, 1}; }
  // White with zero alpha, not black, so a lerp from white() changes only the alpha.
  static Color clear() { return {1, 1, 1, 0}; }
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

inline Color lerp(Color a, Color b, float t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty). z is carried apart.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // Scales first, then rotates, then translates. With t (1, 0), 90 degrees and s (2, 1), the point
  // (1, 0) becomes (2, 0), then (0, 2), then (1, 2), up to float rounding.
  static Affine trs(Vec2 t, float rotDeg, Vec2 s) {
    float r = degToRad(rotDeg), cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
  // The right operand acts first: (A * B).apply(p) equals A.apply(B.apply(p)), so a parent's
  // matrix goes on the left of its child's.
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves out the translation, for directions and offsets rather than positions.
  Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float det() const { return a * d - b * c; }
  Affine inverse() const {
    float k = det();
    // A transform with determinant exactly 0, such as one scaled to zero on an axis, has no
    // inverse; the identity is returned instead.
    if (k == 0) return {};
    float ia = d / k, ib = -b / k, ic = -c / k, id = a / k;
    // The translation is undone through the inverted linear part. For scale 2 and tx 6, ia is 0.5
    // and the new tx is -3, so 10 maps back to 2.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
};

}  // namespace tc
