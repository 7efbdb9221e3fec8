// Conversions between engine values (Vec2, degrees) and Box2D values (b2Vec2, radians), shared by
// the physics components. Engine code outside engine/physics never sees Box2D types.
#pragma once

#include <box2d/box2d.h>

#include "engine/core/Vec2.h"

namespace engine {

inline constexpr float kDegToRad = 3.14159265358979f / 180.0f;
inline constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 ToVec(b2Vec2 v) { return {v.x, v.y}; }
inline bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace engine
