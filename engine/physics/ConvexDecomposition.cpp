/*
 * Turns a polygon outline into convex corner lists that Box2D will take as polygon shapes. Split
 * first cleans the outline by welding close points and dropping straight corners, then rejects
 * crossing or empty ones and makes the rest counter-clockwise. A convex outline is cut into a fan;
 * others go through ear clipping into triangles, which are joined again where the union stays
 * convex. The cleaning order matters, as the later turn tests assume a simple, counter-clockwise
 * polygon. SafeHull finally filters out pieces that Box2D would refuse.
 */
#include "engine/physics/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsLimits.h"
#include "engine/util/EarClipping.h"

namespace engine {
namespace {

// Positive when o→a→b turns left, negative when it turns right, zero when the three lie on one
// line.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return Vec2::Cross(a - o, b - o); }

// Strictly left of a→b, with a tolerance relative to the lengths involved.
bool LeftTurn(Vec2 a, Vec2 b, Vec2 c) {
  // This equals the product of the two edge lengths and the sine of the turn at b, so the limit
  // below bounds the sine at 1e-6 whatever the polygon's size.
  float cross = Cross(a, b, c);
  return cross > 1e-6f * (b - a).Length() * (c - b).Length();
}

bool Collinear(Vec2 a, Vec2 b, Vec2 c) {
  return std::fabs(Cross(a, b, c)) <= 1e-6f * (b - a).Length() * (c - b).Length();
}

// Whether segments p1p2 and q1q2 share any point.
bool SegmentsTouch(Vec2 p1, Vec2 p2, Vec2 q1, Vec2 q2) {
  // Exact signs without tolerance: only a cross product of precisely 0 counts as lying on the
  // line.
  auto side = [](Vec2 a, Vec2 b, Vec2 c) {
    float v = Cross(a, b, c);
    return v > 0 ? 1 : v < 0 ? -1 : 0;
  };
  auto within = [](Vec2 a, Vec2 b, Vec2 c) {  // c on segment ab, given collinear
    return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
           c.y <= std::max(a.y, b.y);
  };
  int d1 = side(q1, q2, p1), d2 = side(q1, q2, p2), d3 = side(p1, p2, q1), d4 = side(p1, p2, q2);
  // Each segment has its ends strictly on opposite sides of the other, a proper crossing. The
  // return below handles an end that lies on the other segment, including collinear overlap.
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  return (d1 == 0 && within(q1, q2, p1)) || (d2 == 0 && within(q1, q2, p2)) ||
         (d3 == 0 && within(p1, p2, q1)) || (d4 == 0 && within(p1, p2, q2));
}

bool SelfIntersects(const std::vector<Vec2>& p) {
  size_t n = p.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      // The second test covers the wrap-around: edge n-1 ends at corner 0, where edge 0 starts.
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a corner
      if (SegmentsTouch(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
    }
  return false;
}

// Looks at each corner's turn alone, so a straight corner or clockwise order gives false. A star
// that winds twice would pass, which is why Split tests for crossings first.
bool IsConvex(const std::vector<Vec2>& p) {
  for (size_t i = 0, n = p.size(); i < n; ++i)
    if (!LeftTurn(p[i], p[(i + 1) % n], p[(i + 2) % n])) return false;
  return true;
}

// Ear clipping of a counter-clockwise simple polygon into triangles (indices). An ear must turn
// left by more than the sliver tolerance; the last three corners are the last triangle whatever
// their turn (a sliver there is dropped by SafeHull).
bool Triangulate(const std::vector<Vec2>& p, std::vector<std::vector<int>>& triangles) {
  EarClipping::Rules rules;
  rules.convex = LeftTurn;
  EarClipping::Result cut = EarClipping::Clip(p, rules);
  // More than three corners left means that clipping ran out of ears before the polygon was used
  // up.
  if (cut.remaining.size() > 3) return false;
  cut.triangles.insert(cut.triangles.end(), cut.remaining.begin(), cut.remaining.end());
  for (size_t t = 0; t + 2 < cut.triangles.size(); t += 3)
    triangles.push_back({cut.triangles[t], cut.triangles[t + 1], cut.triangles[t + 2]});
  return true;
}

// Joins neighbouring pieces while the union stays convex and within the corner limit.
void Merge(const std::vector<Vec2>& p, std::vector<std::vector<int>>& pieces) {
  auto corners = [&](const std::vector<int>& idx) {
    std::vector<Vec2> out;
    for (int i : idx) out.push_back(p[i]);
    return out;
  };
  // Each join changes the list, so the flag ends all the inner loops and the search starts afresh;
  // it stops after a full pass without a join.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t x = 0; x < pieces.size() && !merged; ++x)
      for (size_t y = x + 1; y < pieces.size() && !merged; ++y) {
        auto& A = pieces[x];
        auto& B = pieces[y];
        // A shared edge runs i→j in A and j→i in B.
        for (size_t ia = 0; ia < A.size() && !merged; ++ia) {
          int i = A[ia], j = A[(ia + 1) % A.size()];
          auto jb = std::find(B.begin(), B.end(), j);
          if (jb == B.end() || B[(size_t(jb - B.begin()) + 1) % B.size()] != i) continue;
          std::vector<int> u;
          // Takes all of A starting at j, then B without the two shared corners. With A = {0, 1,
          // 2} and B = {0, 2, 3} the shared edge is 2→0 in A, so u becomes 0, 1, 2 and then 3.
          for (size_t k = 0; k < A.size(); ++k) u.push_back(A[(ia + 1 + k) % A.size()]);  // j … i
          size_t start = (size_t(jb - B.begin()) + 2) % B.size();
          for (size_t k = 0; k + 2 < B.size(); ++k) u.push_back(B[(start + k) % B.size()]);
          if (static_cast<int>(u.size()) > ConvexDecomposition::kMaxCorners || !IsConvex(corners(u)))
            continue;
          // A stays valid through the erase because x < y: only elements from y on are moved.
          A = u;
          pieces.erase(pieces.begin() + static_cast<long>(y));
          merged = true;
        }
      }
  }
}

}  // namespace

bool ConvexDecomposition::Split(const std::vector<Vec2>& outline, std::vector<std::vector<Vec2>>& pieces,
                                std::string* why) {
  auto fail = [&](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  // Cleared before any check, so every failing return leaves the caller with an empty list.
  pieces.clear();
  std::vector<Vec2> p;
  for (Vec2 v : outline) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return fail("a point is not a finite number");
    if (!PhysicsLimits::Problem(v, PhysicsLimits::kCoordinate).empty())
      return fail("a point lies farther than " +
                  std::to_string(static_cast<long>(PhysicsLimits::kMaxCoordinate)) +
                  " world units from its body");
    // Compares with the last point kept, not the last one read: for x = 0, 0.003, 0.006 on a line
    // the second is dropped and the third stays.
    if (p.empty() || Vec2::Distance(p.back(), v) >= kMinSpacing) p.push_back(v);
  }
  while (p.size() > 1 && Vec2::Distance(p.back(), p.front()) < kMinSpacing) p.pop_back();
  // Straight-through corners only add slivers.
  for (bool removed = true; removed && p.size() >= 3;) {
    // Erasing a corner gives its neighbours new edges and makes i skip the one that moved into its
    // place, so passes repeat until one removes nothing.
    removed = false;
    for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      size_t n = p.size();
      if (Collinear(p[(i + n - 1) % n], p[i], p[(i + 1) % n])) {
        p.erase(p.begin() + static_cast<long>(i));
        removed = true;
      }
    }
  }
  if (p.size() < 3) return fail("the outline has fewer than 3 distinct corners");
  if (SelfIntersects(p)) return fail("the outline crosses itself");
  float area = EarClipping::Area(p);
  if (std::fabs(area) < kMinArea) return fail("the outline has no area");
  // Negative area means clockwise order, in which LeftTurn would reject every convex corner.
  if (area < 0) std::reverse(p.begin(), p.end());

  std::vector<std::vector<int>> idx;
  if (IsConvex(p)) {
    // A fan from corner 0 in pieces of at most kMaxCorners corners.
    int n = static_cast<int>(p.size());
    // Consecutive pieces share the edge from corner 0 to the last corner used. Ten corners give
    // {0, 1…7} and then {0, 7, 8, 9}: the step of 6 starts the second piece at 7.
    for (int first = 1; first < n - 1; first += kMaxCorners - 2) {
      std::vector<int> piece{0};
      for (int k = first; k <= std::min(n - 1, first + kMaxCorners - 2); ++k) piece.push_back(k);
      idx.push_back(piece);
    }
  } else {
    if (!Triangulate(p, idx)) return fail("the outline could not be split into convex pieces");
    Merge(p, idx);
  }
  for (auto& piece : idx) {
    std::vector<Vec2> corners;
    for (int i : piece) corners.push_back(p[i]);
    // The hull serves only as a test here; the piece keeps its own corners, and a sliver is
    // dropped without failing the split.
    if (!SafeHull(corners).empty()) pieces.push_back(std::move(corners));
  }
  if (pieces.empty()) return fail("the outline has no area");
  return true;
}

std::vector<Vec2> ConvexDecomposition::SafeHull(const std::vector<Vec2>& corners) {
  if (corners.size() < 3 || static_cast<int>(corners.size()) > kMaxCorners) return {};
  // Box2D welds corners closer than half its linear slop, then wraps the rest.
  std::vector<Vec2> w;
  for (Vec2 v : corners) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return {};
    bool unique =
        std::none_of(w.begin(), w.end(), [&](Vec2 u) { return Vec2::Distance(u, v) < 0.5f * kMinSpacing; });
    if (unique) w.push_back(v);
  }
  if (w.size() < 3) return {};
  // Monotone chain, dropping collinear corners.
  std::sort(w.begin(), w.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Room for both chains: at most n pushes going right and n - 1 coming back.
  std::vector<Vec2> h(2 * w.size());
  size_t k = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    while (k >= 2 && Cross(h[k - 2], h[k - 1], w[i]) <= 0) --k;
    h[k++] = w[i];
  }
  // The bound t protects the finished lower chain, so the way back can pop only corners it added
  // itself.
  for (size_t i = w.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross(h[k - 2], h[k - 1], w[i - 1]) <= 0) --k;
    h[k++] = w[i - 1];
  }
  // The way back ends on the starting corner, which is now stored twice; the last copy is cut off.
  h.resize(k - 1);
  if (h.size() < 3 || EarClipping::Area(h) < kMinArea) return {};
  for (size_t i = 0; i < h.size(); ++i)
    if (Vec2::Distance(h[i], h[(i + 1) % h.size()]) < 0.5f * kMinSpacing) return {};
  return h;
}

}  // namespace engine
