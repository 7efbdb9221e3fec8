// Stateless plane geometry on single-precision floats: the even-odd point-in-polygon test that the
// final win check runs against the rope's outline, plus segment intersection, points on a circle and
// ear-clipping triangulation, each with a 3D variant that works in the XZ plane (y ignored).
#pragma once

#include <span>
#include <vector>

#include "engine/core/Vec2.h"

namespace Lumo {

// A 3D point for the XZ-plane variants; only as much vector as those functions need.
struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
};

class LumoMaths {
 public:
  // Even-odd rule. An edge counts when its lower end is strictly below the test point's line and its
  // upper end on or above it, and its crossing lies strictly left of the point: so a point on a left
  // or bottom boundary is outside, on a right or top boundary inside. Horizontal edges never count.
  // The closing edge last → first is implied; repeating the first vertex at the end changes nothing.
  // An empty polygon contains nothing.
  static bool IsPointInPolygon2D(std::span<const engine::Vec2> polygon, engine::Vec2 testPoint);
  // The 2D test on the (x, z) coordinates of the vertices and of `testPoint`.
  static bool IsPointInPolygon3D(std::span<const Vec3> polygon, Vec3 testPoint);

  // Whether segment p1–p2 meets segment p3–p4 in the XZ plane; touching end points count. Parallel
  // segments (collinear and overlapping ones too) and zero-length segments never meet.
  static bool LineSegmentIntersection(Vec3 p1, Vec3 p2, Vec3 p3, Vec3 p4);

  // `positionCount` points evenly spaced on a circle of radius `distance` around `startPosition` in
  // the XY plane, the first on the +x side, going counter-clockwise. Empty for a count ≤ 0.
  static std::vector<Vec3> GetPositionListAround(Vec3 startPosition, float distance, int positionCount);

  // Ear clipping (engine::EarClipping under its plain rules): vertex indices, three per triangle, each
  // triangle clockwise. Fewer than 3 points give nothing; when no ear can be found (self-intersecting
  // or degenerate outlines) the triangles found so far come back in clipping order, counter-clockwise.
  static std::vector<int> Triangles2D(std::span<const engine::Vec2> points);
  // Triangles2D of the (x, z) coordinates.
  static std::vector<int> Triangles3D(std::span<const Vec3> points);
};

}  // namespace Lumo
