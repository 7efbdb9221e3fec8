// Ear clipping. All arithmetic stays in float, in the order written, so that a point on an edge
// lands on the same side every time and the game's triangulations come out the same on every run.
#include "engine/util/EarClipping.h"

#include <limits>

namespace engine {

float EarClipping::Area(std::span<const Vec2> points) {
  const size_t n = points.size();
  if (n == 0) return 0;
  float a = 0;
  for (size_t prev = n - 1, i = 0; i < n; prev = i++)
    a += points[prev].x * points[i].y - points[i].x * points[prev].y;
  return a * 0.5f;
}

bool EarClipping::InsideTriangle(Vec2 A, Vec2 B, Vec2 C, Vec2 P) {
  return Vec2::Cross(C - B, P - B) >= 0 && Vec2::Cross(B - A, P - A) >= 0 && Vec2::Cross(A - C, P - C) >= 0;
}

bool EarClipping::StrictlyLeft(Vec2 a, Vec2 b, Vec2 c) {
  // "Not below" rather than "at least": a NaN turn is not refused here (the game's geometry has it so).
  return !((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < std::numeric_limits<float>::denorm_min());
}

bool EarClipping::Snip(int u, int v, int w, int nv, const std::vector<int>& V, std::span<const Vec2> points,
                       const Rules& rules) {
  const Vec2 A = points[V[u]], B = points[V[v]], C = points[V[w]];
  if (!rules.convex(A, B, C)) return false;
  for (int p = 0; p < nv; ++p) {
    if (p == u || p == v || p == w) continue;
    const Vec2 P = points[V[p]];
    if (!rules.coincidentBlocks && (P == A || P == B || P == C)) continue;
    if (InsideTriangle(A, B, C, P)) return false;
  }
  return true;
}

EarClipping::Result EarClipping::Clip(std::span<const Vec2> points, const Rules& rules) {
  Result result;
  const int n = static_cast<int>(points.size());
  if (n < 3) return result;

  // Walk the outline counter-clockwise whatever order it was given in.
  std::vector<int> V(n);
  if (Area(points) > 0)
    for (int i = 0; i < n; ++i) V[i] = i;
  else
    for (int i = 0; i < n; ++i) V[i] = n - 1 - i;

  result.triangles.reserve(static_cast<size_t>(n - 2) * 3);
  int nv = n;
  int count = 2 * nv;  // tries left before giving up on an outline that has no ear left
  for (int v = nv - 1; nv > 2;) {
    if (count-- <= 0) {
      result.remaining = std::move(V);
      return result;
    }
    int u = v;
    if (u >= nv) u = 0;
    v = u + 1;
    if (v >= nv) v = 0;
    int w = v + 1;
    if (w >= nv) w = 0;
    if (rules.flat && rules.flat(points[V[u]], points[V[v]], points[V[w]])) {
      V.erase(V.begin() + v);
      --nv;
      count = 2 * nv;
      if (rules.stayAfterCut) v = v > 0 ? v - 1 : nv - 1;
      continue;
    }
    if (Snip(u, v, w, nv, V, points, rules)) {
      result.triangles.insert(result.triangles.end(), {V[u], V[v], V[w]});
      V.erase(V.begin() + v);
      --nv;
      count = 2 * nv;
      if (rules.stayAfterCut) v = v > 0 ? v - 1 : nv - 1;  // the next try starts from u again
    }
  }
  return result;
}

}  // namespace engine
