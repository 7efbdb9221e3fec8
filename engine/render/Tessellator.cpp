// Ear clipping and the point loops of circles and rounded rectangles.
#include "engine/render/Tessellator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/util/Fnv1a.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Inside or on an edge (counter-clockwise a, b, c): a vertex lying on the cut a–c would leave
  // part of the triangle outside the polygon, so it blocks the ear too.
  float d1 = Vec2::Cross(b - a, p - a), d2 = Vec2::Cross(c - b, p - b), d3 = Vec2::Cross(a - c, p - c);
  return d1 >= -1e-9f && d2 >= -1e-9f && d3 >= -1e-9f;
}

// Ear clipping proper.
std::vector<int> Cut(const std::vector<Vec2>& poly);

}  // namespace

float Tessellator::SignedArea(const std::vector<Vec2>& poly) {
  double a = 0;
  for (size_t i = 0, n = poly.size(); i < n; ++i) a += Vec2::Cross(poly[i], poly[(i + 1) % n]);
  return static_cast<float>(a * 0.5);
}

std::vector<int> Tessellator::Triangulate(const std::vector<Vec2>& poly) {
  // The same outlines come back frame after frame (a sprite's shapes, a bone's parts, a label's
  // glyphs, all in their own space): cut each once. Kept per thread, dropped all at once when full.
  struct Cached {
    std::vector<Vec2> polygon;
    std::vector<int> triangles;
  };
  constexpr size_t kMinPoints = 5, kMaxPoints = 1 << 17;  // the cache's total, about 2 MiB
  thread_local std::unordered_map<uint64_t, Cached> cache;
  thread_local size_t cachedPoints = 0;
  if (poly.size() < kMinPoints) return Cut(poly);
  Fnv1a h;
  for (Vec2 p : poly) h.Add(p.x), h.Add(p.y);
  if (auto it = cache.find(h.h); it != cache.end() && it->second.polygon == poly) return it->second.triangles;
  std::vector<int> out = Cut(poly);
  if (cachedPoints + poly.size() > kMaxPoints) cache.clear(), cachedPoints = 0;
  Cached& slot = cache[h.h];
  cachedPoints += poly.size() - slot.polygon.size();
  slot = {poly, out};
  return out;
}

namespace {

std::vector<int> Cut(const std::vector<Vec2>& poly) {
  std::vector<int> out;
  const int n = static_cast<int>(poly.size());
  if (n < 3) return out;
  std::vector<int> ring(n);
  for (int i = 0; i < n; ++i) ring[i] = i;
  if (Tessellator::SignedArea(poly) < 0) std::reverse(ring.begin(), ring.end());
  out.reserve((n - 2) * 3);
  int guard = 0;
  size_t i = 0;
  while (ring.size() > 3 && guard < static_cast<int>(ring.size())) {
    size_t k = ring.size();
    int ia = ring[(i + k - 1) % k], ib = ring[i % k], ic = ring[(i + 1) % k];
    Vec2 a = poly[ia], b = poly[ib], c = poly[ic];
    float turn = Vec2::Cross(b - a, c - b);
    if (std::fabs(turn) <= 1e-12f) {  // a repeated or collinear point encloses nothing: drop it
      ring.erase(ring.begin() + static_cast<long>(i % k));
      if (i >= ring.size()) i = 0;
      continue;
    }
    bool ear = turn > 0;
    for (size_t j = 0; ear && j < k; ++j) {
      int q = ring[j];
      Vec2 pq = poly[q];
      if (q == ia || q == ib || q == ic || pq == a || pq == b || pq == c) continue;
      if (InTriangle(pq, a, b, c)) ear = false;
    }
    if (ear) {
      out.insert(out.end(), {ia, ib, ic});
      ring.erase(ring.begin() + static_cast<long>(i % k));
      guard = 0;
      if (i >= ring.size()) i = 0;
    } else {
      i = (i + 1) % k;
      ++guard;
    }
  }
  // Three left, or no ear found (a self-crossing outline): fan what remains.
  for (size_t j = 1; j + 1 < ring.size(); ++j) out.insert(out.end(), {ring[0], ring[j], ring[j + 1]});
  return out;
}

}  // namespace

std::vector<Vec2> Tessellator::Circle(Vec2 centre, float radius, int segments) {
  segments = std::max(segments, 3);
  std::vector<Vec2> pts(segments);
  for (int i = 0; i < segments; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    pts[i] = centre + Vec2{std::cos(a), std::sin(a)} * radius;
  }
  return pts;
}

std::vector<Vec2> Tessellator::RoundedRect(Vec2 centre, Vec2 size, float cornerRadius, int cornerSegments) {
  Vec2 h = size * 0.5f;
  float r = std::clamp(cornerRadius, 0.0f, std::min(std::fabs(h.x), std::fabs(h.y)));
  std::vector<Vec2> pts;
  if (r <= 1e-6f) return {centre + Vec2{h.x, -h.y}, centre + h, centre + Vec2{-h.x, h.y}, centre - h};
  cornerSegments = std::max(cornerSegments, 1);
  // Corner centres counter-clockwise from the lower right, each sweeping a quarter turn.
  const Vec2 corners[4] = {
      {h.x - r, -h.y + r}, {h.x - r, h.y - r}, {-h.x + r, h.y - r}, {-h.x + r, -h.y + r}};
  for (int c = 0; c < 4; ++c) {
    float start = -kPi / 2 + kPi / 2 * static_cast<float>(c);
    for (int s = 0; s <= cornerSegments; ++s) {
      float a = start + kPi / 2 * static_cast<float>(s) / static_cast<float>(cornerSegments);
      Vec2 p = centre + corners[c] + Vec2{std::cos(a), std::sin(a)} * r;
      // A radius of half the shorter side makes neighbouring corners meet: keep the point once.
      if (pts.empty() || (p - pts.back()).SqrLength() > 1e-12f) pts.push_back(p);
    }
  }
  if (pts.size() > 1 && (pts.front() - pts.back()).SqrLength() <= 1e-12f) pts.pop_back();
  return pts;
}

int Tessellator::CircleSegments(float radiusPixels) {
  // Clamped as a float: a radius of 1e30 pixels must not reach the conversion to int. NaN gets 16.
  float n = std::ceil(2 * kPi * radiusPixels / 3.0f);
  if (!(n > 16)) return 16;
  return n < 180 ? static_cast<int>(n) : 180;
}

}  // namespace engine
