// Edge functions in SDL's half-pixel fixed point (corners × 2, pixel centres at odd values), solved
// for each row's first and last pixel instead of tested pixel by pixel.
#include "engine/render/TriangleSpans.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

struct Corner {
  int64_t x, y;  // half pixels
};

// (b - a) × (c - a)
int64_t Cross(Corner a, Corner b, int64_t cx, int64_t cy) { return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x); }

// The edges a pixel centre exactly on them belongs to.
bool TopLeft(Corner a, Corner b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

int64_t FloorDiv(int64_t n, int64_t d) {  // d > 0
  int64_t q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}

bool SameColor(SDL_Color a, SDL_Color b) { return std::memcmp(&a, &b, sizeof a) == 0; }

Corner Cut(SDL_FPoint p) { return {static_cast<int64_t>(static_cast<int>(p.x)) * 2, static_cast<int64_t>(static_cast<int>(p.y)) * 2}; }

bool Near(SDL_FPoint p) { return std::fabs(p.x) < kSpanCornerLimit && std::fabs(p.y) < kSpanCornerLimit; }
bool Finite(SDL_FPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A triangle with a corner far off the picture (a shape wider than any screen): SDL's 32-bit sums
// overflow there, so its rows are found in floating point, pixel centres inside. Which of two
// triangles gets a centre exactly on their shared edge is left to rounding: at these sizes no such
// edge crosses the picture in practice.
void AppendFarTriangleSpans(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, const SDL_Rect& clip, std::vector<SDL_Rect>& out) {
  struct P {
    double x, y;
  };
  const P d[3] = {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}};
  auto cross = [](P p, P q, double x, double y) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); };
  const double area = cross(d[0], d[1], d[2].x, d[2].y);
  if (!(area != 0)) return;
  const double sign = area > 0 ? 1 : -1;
  const double top = std::max<double>(clip.y, std::floor(std::min({d[0].y, d[1].y, d[2].y})));
  const double bottom = std::min<double>(clip.y + clip.h, std::ceil(std::max({d[0].y, d[1].y, d[2].y})));
  const int64_t left = clip.x, right = int64_t{clip.x} + clip.w;
  const size_t first = out.size();
  for (int64_t y = static_cast<int64_t>(top); y < static_cast<int64_t>(bottom); ++y) {
    int64_t lo = left, hi = right;
    for (int k = 0; k < 3 && lo < hi; ++k) {
      const P from = d[(k + 1) % 3], to = d[(k + 2) % 3];
      const double n = sign * cross(from, to, static_cast<double>(left) + 0.5, static_cast<double>(y) + 0.5);
      const double step = sign * (from.y - to.y);
      const double span = static_cast<double>(right - left);
      if (step == 0) {
        if (n < 0) hi = lo;
      } else if (step > 0) {
        lo = std::max(lo, left + static_cast<int64_t>(std::clamp(std::ceil(-n / step), 0.0, span)));
      } else {
        hi = std::min(hi, left + static_cast<int64_t>(std::clamp(std::floor(n / -step) + 1, 0.0, span)));
      }
    }
    if (lo >= hi) continue;
    const SDL_Rect row{static_cast<int>(lo), static_cast<int>(y), static_cast<int>(hi - lo), 1};
    if (out.size() > first && out.back().x == row.x && out.back().w == row.w && out.back().y + out.back().h == row.y) {
      ++out.back().h;
      continue;
    }
    out.push_back(row);
  }
}

}  // namespace

bool AppendTriangleSpans(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, const SDL_Rect& clip, std::vector<SDL_Rect>& out) {
  if (!(Finite(a) && Finite(b) && Finite(c))) return false;
  if (!(Near(a) && Near(b) && Near(c))) {
    AppendFarTriangleSpans(a, b, c, clip, out);
    return true;
  }
  const Corner d[3] = {Cut(a), Cut(b), Cut(c)};
  const int64_t area = Cross(d[0], d[1], d[2].x, d[2].y);
  if (area == 0) return true;  // flat: SDL draws nothing
  const bool clockwise = area > 0;
  const int64_t sign = clockwise ? 1 : -1;

  // The box SDL scans: from the lowest corner up to, not including, the highest.
  const int64_t x0 = std::min({d[0].x, d[1].x, d[2].x}) / 2, x1 = std::max({d[0].x, d[1].x, d[2].x}) / 2;
  const int64_t y0 = std::min({d[0].y, d[1].y, d[2].y}) / 2, y1 = std::max({d[0].y, d[1].y, d[2].y}) / 2;
  const int64_t left = std::max<int64_t>(x0, clip.x), right = std::min<int64_t>(x1, int64_t{clip.x} + clip.w);
  const int64_t top = std::max<int64_t>(y0, clip.y), bottom = std::min<int64_t>(y1, int64_t{clip.y} + clip.h);
  if (left >= right || top >= bottom) return true;

  // Edge k runs from corner k+1 to k+2; it is positive (with its bias) on the triangle's side. Along a
  // row it changes by `step` a pixel, so the row's first or last pixel on its side is ⌊n / |step|⌋
  // away from the row's first pixel, n its value there; that quotient is carried from row to row
  // (n grows by `rise` a row) with its remainder, so no row divides.
  struct Edge {
    int64_t step;  // from one pixel to the next in a row; 0: the edge runs along the rows
    int64_t n;     // at the current row's first pixel, with the bias
    int64_t q, r;  // n = q·|step| + r, 0 ≤ r < |step|
    int64_t riseQ, riseR;  // the same split of the change a row
  } edges[3];
  for (int k = 0; k < 3; ++k) {
    const Corner from = d[(k + 1) % 3], to = d[(k + 2) % 3];
    Edge& e = edges[k];
    e.step = sign * 2 * (from.y - to.y);
    e.n = sign * Cross(from, to, 2 * left + 1, 2 * top + 1) + (TopLeft(from, to, clockwise) ? 0 : -1);
    const int64_t rise = sign * 2 * (to.x - from.x);
    if (e.step == 0) {
      e.q = e.r = 0, e.riseQ = rise, e.riseR = 0;  // n itself is carried
      continue;
    }
    const int64_t m = e.step > 0 ? e.step : -e.step;
    e.q = FloorDiv(e.n, m), e.r = e.n - e.q * m;
    e.riseQ = FloorDiv(rise, m), e.riseR = rise - e.riseQ * m;
  }
  const size_t first = out.size();
  for (int64_t y = top; y < bottom; ++y) {
    int64_t lo = left, hi = right;  // [lo, hi)
    for (Edge& e : edges) {
      if (e.step == 0) {
        if (e.n < 0) hi = lo;
        e.n += e.riseQ;
        continue;
      }
      if (e.step > 0) lo = std::max(lo, left - e.q);  // n + i·step ≥ 0 from i = ⌈-n / step⌉ = -⌊n / step⌋
      else hi = std::min(hi, left + e.q + 1);
      const int64_t m = e.step > 0 ? e.step : -e.step;
      e.q += e.riseQ, e.r += e.riseR;
      if (e.r >= m) ++e.q, e.r -= m;
    }
    if (lo >= hi) continue;
    const SDL_Rect row{static_cast<int>(lo), static_cast<int>(y), static_cast<int>(hi - lo), 1};
    if (out.size() > first) {
      SDL_Rect& last = out.back();
      if (last.x == row.x && last.w == row.w && last.y + last.h == row.y) {
        ++last.h;
        continue;
      }
    }
    out.push_back(row);
  }
  return true;
}

void FillTriangles(SDL_Renderer* renderer, const SDL_Vertex* v, int vertexCount, const int* indices, int indexCount,
                   const SDL_Rect& clip, std::vector<SDL_Rect>& rows) {
  SDL_Color runColor{};
  auto flush = [&] {
    if (rows.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer, runColor.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, runColor.r, runColor.g, runColor.b, runColor.a);
    SDL_RenderFillRects(renderer, rows.data(), static_cast<int>(rows.size()));
    rows.clear();
  };
  rows.clear();
  for (int i = 0; i + 2 < indexCount; i += 3) {
    const SDL_Vertex &a = v[indices[i]], &b = v[indices[i + 1]], &c = v[indices[i + 2]];
    const bool uniform = SameColor(a.color, b.color) && SameColor(a.color, c.color);
    if (uniform && a.color.a == 0) continue;  // blends to nothing
    if (!uniform || !SameColor(a.color, runColor)) flush();  // the rows so far, in their own colour
    if (uniform) {
      runColor = a.color;
      if (AppendTriangleSpans(a.position, b.position, c.position, clip, rows)) continue;
    }
    flush();
    const float x0 = std::min({a.position.x, b.position.x, c.position.x}), x1 = std::max({a.position.x, b.position.x, c.position.x});
    const float y0 = std::min({a.position.y, b.position.y, c.position.y}), y1 = std::max({a.position.y, b.position.y, c.position.y});
    if (x1 < static_cast<float>(clip.x) - 1 || x0 > static_cast<float>(clip.x + clip.w) + 1 ||
        y1 < static_cast<float>(clip.y) - 1 || y0 > static_cast<float>(clip.y + clip.h) + 1)
      continue;  // SDL would pay for it and show nothing
    const bool opaque = a.color.a == 255 && b.color.a == 255 && c.color.a == 255;
    SDL_SetRenderDrawBlendMode(renderer, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, v, vertexCount, indices + i, 3);
  }
  flush();
}

}  // namespace engine
