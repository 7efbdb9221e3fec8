// Splits a simple polygon outline into convex pieces that Box2D accepts: counter-clockwise, at most
// 8 corners, corners at least 5 mm apart and some area. Used by PolygonCollider2D and BoxCollider2D.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Vec2.h"

namespace engine {

class ConvexDecomposition {
 public:
  static constexpr int kMaxCorners = 8;         // b2_maxPolygonVertices
  static constexpr float kMinSpacing = 0.005f;  // b2_linearSlop: closer corners are one
  static constexpr float kMinArea = 1e-6f;      // square units; Box2D aborts on (almost) no area

  // Convex pieces covering `outline` (either winding, closing point optional). Returns false and
  // says why in `why` when the outline has no area, crosses itself, cannot be split or reaches
  // beyond the world Box2D can take (PhysicsLimits).
  static bool Split(const std::vector<Vec2>& outline, std::vector<std::vector<Vec2>>& pieces,
                    std::string* why);

  // The corners as Box2D's polygon would see them (welded, convex hull, counter-clockwise), or
  // empty when Box2D would refuse them.
  static std::vector<Vec2> SafeHull(const std::vector<Vec2>& corners);
};

}  // namespace engine
