// Polyline to triangle strip: per-point ribs (mitre or split join), fans for round joins and caps,
// and texture pieces cut at whole repeats.
#include "engine/render/Stroker.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kMinMiterCos = 0.5f;  // mitre up to a 120° turn (mitre length at most 2 × half width)

Vec2 LeftNormal(Vec2 d) { return {-d.y, d.x}; }

struct Node {
  Vec2 p;
  float t = 0;   // 0..1 along the length
  float u = 0;   // texture coordinate along the length, before cutting into repeats
  float hw = 0;  // half width
  Color color;
  Vec2 aLeft, aRight;  // where the incoming piece ends
  Vec2 bLeft, bRight;  // where the outgoing piece starts (same as a unless the join is split)
  bool split = false;  // round or bevel join: a fan on the outer side links a and b
  bool fanLeft = false;
  Vec2 n0, n1;     // normals of the incoming and outgoing segments
  int corner = 0;  // extra fan vertices
};

float LocalU(float u) { return u - std::floor(u); }

}  // namespace

void Stroker::Stroke(const std::vector<Vec2>& input, const StrokeStyle& style, Mesh& out) {
  std::vector<Vec2> pts;
  pts.reserve(input.size());
  for (Vec2 p : input)
    if (pts.empty() || (p - pts.back()).SqrLength() > 1e-12f) pts.push_back(p);
  bool closed = style.closed;
  if (closed && pts.size() > 1 && (pts.front() - pts.back()).SqrLength() <= 1e-12f) pts.pop_back();
  const int m = static_cast<int>(pts.size());
  if (m < 2 || (closed && m < 3)) return;

  const int segments = closed ? m : m - 1;
  std::vector<Vec2> dirs(segments);
  std::vector<float> dist(m + 1, 0.0f);  // dist[m]: the whole length of a closed stroke
  for (int s = 0; s < segments; ++s) {
    Vec2 d = pts[(s + 1) % m] - pts[s];
    dirs[s] = d.Normalized();
    dist[s + 1] = dist[s] + d.Length();
  }
  const float total = dist[segments];
  auto tAt = [&](int i) { return total > 0 ? dist[i] / total : 0.0f; };
  auto uAt = [&](int i) {
    switch (style.uv) {
      case StrokeUv::Stretch: return tAt(i);
      case StrokeUv::Tile: return dist[i] / std::max(style.tileLength, 1e-6f);
      case StrokeUv::PerSegment: return static_cast<float>(i);
      case StrokeUv::None: break;
    }
    return 0.0f;
  };

  std::vector<Node> nodes(m);
  for (int i = 0; i < m; ++i) {
    Node& n = nodes[i];
    n.p = pts[i];
    n.t = tAt(i);
    n.u = uAt(i);
    n.hw = std::max(0.0f, style.width(n.t)) * 0.5f;
    n.color = style.color(n.t);
    bool hasIn = closed || i > 0, hasOut = closed || i < m - 1;
    Vec2 dIn = hasIn ? dirs[(i - 1 + segments) % segments] : dirs[0];
    Vec2 dOut = hasOut ? dirs[i % segments] : dirs[segments - 1];
    n.n0 = LeftNormal(dIn);
    n.n1 = LeftNormal(dOut);
    if (!hasIn || !hasOut) {
      Vec2 nn = hasIn ? n.n0 : n.n1;
      n.aLeft = n.bLeft = n.p + nn * n.hw;
      n.aRight = n.bRight = n.p - nn * n.hw;
      continue;
    }
    float cross = Vec2::Cross(dIn, dOut), dot = Vec2::Dot(dIn, dOut);
    float turn = std::atan2(std::fabs(cross), dot);
    Vec2 miter = (n.n0 + n.n1).Normalized();
    float miterCos = Vec2::Dot(miter, n.n0);
    bool round = style.cornerVertices > 0 && turn > kRoundJoinAngle;
    if (!round && miterCos >= kMinMiterCos) {
      Vec2 off = miter * (n.hw / miterCos);
      n.aLeft = n.bLeft = n.p + off;
      n.aRight = n.bRight = n.p - off;
      continue;
    }
    n.split = true;
    n.corner = round ? style.cornerVertices : 0;
    n.fanLeft = cross < 0;  // a right turn opens the gap on the left
    n.aLeft = n.p + n.n0 * n.hw;
    n.aRight = n.p - n.n0 * n.hw;
    n.bLeft = n.p + n.n1 * n.hw;
    n.bRight = n.p - n.n1 * n.hw;
  }

  const bool textured = style.uv != StrokeUv::None;
  // Fan around `centre` from `from` to `to` (offsets of length r), with `extra` vertices between,
  // rotating the short way; v runs from vFrom to vTo.
  auto fan = [&](const Node& n, Vec2 from, Vec2 to, int extra, int fromIdx, int toIdx, float vFrom, float vTo,
                 bool sweepBack, Vec2 backDir) {
    float uL = LocalU(n.u);
    int centre = out.Add(n.p, n.color, {uL, 0.5f});
    if (textured) {
      fromIdx = out.Add(n.p + from, n.color, {uL, vFrom});
      toIdx = out.Add(n.p + to, n.color, {uL, vTo});
    }
    float a0 = std::atan2(from.y, from.x), a1 = std::atan2(to.y, to.x);
    float sweep = a1 - a0;
    constexpr float kPi = 3.14159265358979f;
    if (sweepBack) {
      // A cap: half a turn through `backDir`, whichever way that is.
      float mid = std::atan2(backDir.y, backDir.x);
      float d = mid - a0;
      while (d > kPi) d -= 2 * kPi;
      while (d < -kPi) d += 2 * kPi;
      sweep = d > 0 ? kPi : -kPi;
    } else {
      while (sweep > kPi) sweep -= 2 * kPi;
      while (sweep < -kPi) sweep += 2 * kPi;
    }
    float r = from.Length();
    int prev = fromIdx;
    for (int k = 1; k <= extra; ++k) {
      float f = static_cast<float>(k) / static_cast<float>(extra + 1);
      float a = a0 + sweep * f;
      int v = out.Add(n.p + Vec2{std::cos(a), std::sin(a)} * r, n.color, {uL, vFrom + (vTo - vFrom) * f});
      out.Triangle(centre, prev, v);
      prev = v;
    }
    out.Triangle(centre, prev, toIdx);
  };

  if (!textured) {
    std::vector<int> aIdx(m), bIdx(m);
    for (int i = 0; i < m; ++i) {
      Node& n = nodes[i];
      aIdx[i] = out.Add(n.aLeft, n.color);
      out.Add(n.aRight, n.color);
      bIdx[i] = aIdx[i];
      if (n.split) {
        bIdx[i] = out.Add(n.bLeft, n.color);
        out.Add(n.bRight, n.color);
        if (n.fanLeft)
          fan(n, n.n0 * n.hw, n.n1 * n.hw, n.corner, aIdx[i], bIdx[i], 0, 0, false, {});
        else
          fan(n, -n.n0 * n.hw, -n.n1 * n.hw, n.corner, aIdx[i] + 1, bIdx[i] + 1, 1, 1, false, {});
      }
    }
    for (int s = 0; s < segments; ++s) {
      int i = s, j = (s + 1) % m;
      int l0 = bIdx[i], r0 = bIdx[i] + 1, l1 = aIdx[j], r1 = aIdx[j] + 1;
      out.Triangle(l0, r0, l1);
      out.Triangle(r0, r1, l1);
    }
    if (!closed && style.capVertices > 0) {
      fan(nodes[0], nodes[0].n1 * nodes[0].hw, -nodes[0].n1 * nodes[0].hw, style.capVertices, aIdx[0],
          aIdx[0] + 1, 0, 1, true, -dirs[0]);
      const Node& e = nodes[m - 1];
      fan(e, -e.n0 * e.hw, e.n0 * e.hw, style.capVertices, aIdx[m - 1] + 1, aIdx[m - 1], 1, 0, true,
          dirs[segments - 1]);
    }
    return;
  }

  // Textured: every piece gets its own vertices, cut where u crosses a whole number.
  const float uEnd = closed ? uAt(segments) : 0;
  const Color cEnd = closed ? style.color(1) : Color();
  for (int s = 0; s < segments; ++s) {
    const Node& a = nodes[s];
    int j = (s + 1) % m;
    const Node& b = nodes[j];
    bool wraps = closed && j == 0;
    float u0 = a.u, u1 = wraps ? uEnd : b.u;
    Color c0 = a.color, c1 = wraps ? cEnd : b.color;
    std::vector<float> cuts{u0};
    for (float k = std::floor(u0) + 1; k < u1 - 1e-5f; k += 1) cuts.push_back(k);
    cuts.push_back(u1);
    for (size_t c = 0; c + 1 < cuts.size(); ++c) {
      float ua = cuts[c], ub = cuts[c + 1];
      if (ub - ua < 1e-6f) continue;
      float fa = u1 > u0 ? (ua - u0) / (u1 - u0) : 0, fb = u1 > u0 ? (ub - u0) / (u1 - u0) : 1;
      float base = std::floor((ua + ub) * 0.5f);
      auto lerp = [](Vec2 p, Vec2 q, float f) { return p + (q - p) * f; };
      Color ca = Color::Lerp(c0, c1, fa), cb = Color::Lerp(c0, c1, fb);
      int l0 = out.Add(lerp(a.bLeft, b.aLeft, fa), ca, {ua - base, 0});
      int r0 = out.Add(lerp(a.bRight, b.aRight, fa), ca, {ua - base, 1});
      int l1 = out.Add(lerp(a.bLeft, b.aLeft, fb), cb, {ub - base, 0});
      int r1 = out.Add(lerp(a.bRight, b.aRight, fb), cb, {ub - base, 1});
      out.Triangle(l0, r0, l1);
      out.Triangle(r0, r1, l1);
    }
  }
  for (const Node& n : nodes) {
    if (!n.split) continue;
    if (n.fanLeft)
      fan(n, n.n0 * n.hw, n.n1 * n.hw, n.corner, -1, -1, 0, 0, false, {});
    else
      fan(n, -n.n0 * n.hw, -n.n1 * n.hw, n.corner, -1, -1, 1, 1, false, {});
  }
  if (!closed && style.capVertices > 0) {
    const Node& s = nodes[0];
    fan(s, s.n1 * s.hw, -s.n1 * s.hw, style.capVertices, -1, -1, 0, 1, true, -dirs[0]);
    const Node& e = nodes[m - 1];
    fan(e, -e.n0 * e.hw, e.n0 * e.hw, style.capVertices, -1, -1, 1, 0, true, dirs[segments - 1]);
  }
}

}  // namespace engine
