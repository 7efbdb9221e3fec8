// Sutherland–Hodgman clipping of each triangle against the half-planes of one or two convex
// regions (a radial fill past half a turn is two wedges), then a fan over each clipped piece.
#include "engine/ui/FillClipper.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Keeps the side where Dot(normal, p - origin) ≥ 0.
struct HalfPlane {
  Vec2 origin, normal;
  float Side(Vec2 p) const { return Vec2::Dot(normal, p - origin); }
};

using Region = std::vector<HalfPlane>;  // convex: the intersection of its half-planes

MeshVertex Lerp(const MeshVertex& a, const MeshVertex& b, float t) {
  return {a.position + (b.position - a.position) * t, Color::Lerp(a.color, b.color, t),
          a.uv + (b.uv - a.uv) * t};
}

void ClipPolygon(std::vector<MeshVertex>& poly, const HalfPlane& plane, std::vector<MeshVertex>& scratch) {
  scratch.clear();
  for (size_t i = 0; i < poly.size(); ++i) {
    const MeshVertex& a = poly[i];
    const MeshVertex& b = poly[(i + 1) % poly.size()];
    float sa = plane.Side(a.position), sb = plane.Side(b.position);
    if (sa >= 0) scratch.push_back(a);
    if ((sa >= 0) != (sb >= 0)) scratch.push_back(Lerp(a, b, sa / (sa - sb)));
  }
  poly.swap(scratch);
}

// Direction at `angle` radians clockwise from straight up.
Vec2 Clockwise(float angle) { return {std::sin(angle), std::cos(angle)}; }

std::vector<Region> FilledRegions(Rect area, FillMethod method, float amount) {
  switch (method) {
    case FillMethod::Horizontal: return {{{{area.x + amount * area.width, 0}, {-1, 0}}}};
    case FillMethod::Vertical: return {{{{0, area.y + amount * area.height}, {0, -1}}}};
    case FillMethod::Radial360: {
      Vec2 c = area.center();
      float sweep = amount * 2 * kPi;
      // Clockwise of the ray at angle a: normal Clockwise(a + 90°); anticlockwise of it: Clockwise(a − 90°).
      HalfPlane rightHalf{c, Clockwise(kPi / 2)};
      if (sweep <= kPi) return {{rightHalf, {c, Clockwise(sweep - kPi / 2)}}};
      return {{rightHalf}, {{c, Clockwise(kPi + kPi / 2)}, {c, Clockwise(sweep - kPi / 2)}}};
    }
  }
  return {};
}

}  // namespace

void FillClipper::Clip(const Mesh& in, Rect area, FillMethod method, float amount, Mesh& out) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (!(amount > 0)) return;
  if (amount >= 1) {  // everything: copy as it is
    int base = static_cast<int>(out.vertices.size());
    out.vertices.insert(out.vertices.end(), in.vertices.begin(), in.vertices.end());
    for (int i : in.indices) out.indices.push_back(base + i);
    return;
  }
  std::vector<Region> regions = FilledRegions(area, method, amount);
  std::vector<MeshVertex> poly, scratch;
  for (size_t t = 0; t + 2 < in.indices.size(); t += 3) {
    for (const Region& region : regions) {
      poly = {in.vertices[in.indices[t]], in.vertices[in.indices[t + 1]], in.vertices[in.indices[t + 2]]};
      for (const HalfPlane& plane : region) {
        ClipPolygon(poly, plane, scratch);
        if (poly.size() < 3) break;
      }
      if (poly.size() < 3) continue;
      int base = static_cast<int>(out.vertices.size());
      out.vertices.insert(out.vertices.end(), poly.begin(), poly.end());
      for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) out.Triangle(base, base + i, base + i + 1);
    }
  }
}

}  // namespace engine
