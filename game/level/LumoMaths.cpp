// Plane geometry behind the win check: the crossing test, segment intersection, circle points and
// ear clipping. All arithmetic stays in float, in the order written, so that boundary points land
// on the same side every time.
#include "game/level/LumoMaths.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/util/EarClipping.h"

namespace Lumo {

namespace {

// Crossing test over any point type; `plane` maps a point to the two coordinates the test uses.
template <class Point, class Plane>
bool EvenOdd(std::span<const Point> polygon, const Point& testPoint, Plane plane) {
  const size_t n = polygon.size();
  if (n == 0) return false;
  const engine::Vec2 t = plane(testPoint);
  bool inside = false;
  size_t j = n - 1;
  for (size_t i = 0; i < n; ++i) {
    const engine::Vec2 a = plane(polygon[i]), b = plane(polygon[j]);
    // Lower end strictly below, upper end on or above: a horizontal edge can never satisfy this, so
    // the division below never sees b.y == a.y.
    if ((a.y < t.y && b.y >= t.y) || (a.y >= t.y && b.y < t.y)) {
      const float x = a.x + (t.y - a.y) / (b.y - a.y) * (b.x - a.x);
      if (x < t.x) inside = !inside;
    }
    j = i;
  }
  return inside;
}

engine::Vec2 XY(const engine::Vec2& p) { return p; }
engine::Vec2 XZ(const Vec3& p) { return {p.x, p.z}; }

std::vector<engine::Vec2> ToXZ(std::span<const Vec3> points) {
  std::vector<engine::Vec2> flat;
  flat.reserve(points.size());
  for (const Vec3& p : points) flat.push_back(XZ(p));
  return flat;
}

}  // namespace

bool LumoMaths::IsPointInPolygon2D(std::span<const engine::Vec2> polygon, engine::Vec2 testPoint) {
  return EvenOdd(polygon, testPoint, XY);
}

bool LumoMaths::IsPointInPolygon3D(std::span<const Vec3> polygon, Vec3 testPoint) {
  return EvenOdd(polygon, testPoint, XZ);
}

bool LumoMaths::LineSegmentIntersection(Vec3 p1, Vec3 p2, Vec3 p3, Vec3 p4) {
  const Vec3 a = p2 - p1, b = p3 - p4, c = p1 - p3;
  const float f = a.z * b.x - a.x * b.z;
  if (f == 0) return false;  // parallel, collinear or zero-length
  const float alpha = b.z * c.x - b.x * c.z;
  const float beta = a.x * c.z - a.z * c.x;
  // alpha / f and beta / f are the meeting point's parameters along each segment; compare without
  // dividing so that the end points (0 and 1) are exact.
  if (f > 0) return alpha >= 0 && alpha <= f && beta >= 0 && beta <= f;
  return alpha <= 0 && alpha >= f && beta <= 0 && beta >= f;
}

std::vector<Vec3> LumoMaths::GetPositionListAround(Vec3 startPosition, float distance, int positionCount) {
  std::vector<Vec3> result;
  if (positionCount <= 0) return result;
  result.reserve(static_cast<size_t>(positionCount));
  constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
  for (int i = 0; i < positionCount; ++i) {
    const float theta = 360.0f / static_cast<float>(positionCount) * static_cast<float>(i) * kDegToRad;
    result.push_back(startPosition + Vec3(std::cos(theta), std::sin(theta), 0) * distance);
  }
  return result;
}

std::vector<int> LumoMaths::Triangles2D(std::span<const engine::Vec2> points) {
  engine::EarClipping::Result cut = engine::EarClipping::Clip(points);
  // Clipped counter-clockwise; reversed, every triangle comes out clockwise. With no ear left, what
  // was found comes back as it was found.
  if (cut.remaining.empty()) std::reverse(cut.triangles.begin(), cut.triangles.end());
  return cut.triangles;
}

std::vector<int> LumoMaths::Triangles3D(std::span<const Vec3> points) {
  const std::vector<engine::Vec2> flat = ToXZ(points);
  return Triangles2D(flat);
}

}  // namespace Lumo
