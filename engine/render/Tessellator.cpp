// Ear clipping (EarClipping, with its own rules) and the point loops of circles and rounded rectangles.
#include "engine/render/Tessellator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/util/EarClipping.h"
#include "engine/util/Fnv1a.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// A repeated point or one on the straight line through its neighbours.
bool Flat(Vec2 a, Vec2 b, Vec2 c) { return std::fabs(Vec2::Cross(b - a, c - b)) <= 1e-12f; }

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
  // A point given twice (a keyhole cut into a hole, a closing point) stands on an ear's corner
  // without being in the ear: it must not block it. Flat corners enclose nothing: dropped.
  EarClipping::Rules rules;
  rules.coincidentBlocks = false;
  rules.flat = Flat;
  // Fans from a corner, as this renderer has always cut: a shape billions of pixels wide round the
  // view is drawn whole only so (OffscreenRenderTest).
  rules.stayAfterCut = true;
  EarClipping::Result cut = EarClipping::Clip(poly, rules);
  // No ear left (a self-crossing outline, or a flat remnant): fan what remains.
  const std::vector<int>& ring = cut.remaining;
  for (size_t j = 1; j + 1 < ring.size(); ++j)
    cut.triangles.insert(cut.triangles.end(), {ring[0], ring[j], ring[j + 1]});
  return cut.triangles;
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
