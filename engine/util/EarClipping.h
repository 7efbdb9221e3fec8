// Ear clipping, the one cutter of polygons into triangles: filled shapes (Tessellator), physics
// polygons (ConvexDecomposition) and the game's plane geometry all use it, each with its own rules
// for what may be cut and its own answer to an outline with no ear left.
//
// The walk: the outline's indices in counter-clockwise order (reversed when its signed area is not
// positive); a corner u, v, w of consecutive remaining indices is cut when it turns left and no
// other remaining vertex lies in it or on its edges; the walk moves one corner on after every try
// and gives up after 2 × (corners left) tries in a row without a cut. The default rules are the
// textbook ones; the game's plane geometry relies on their exact results.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Vec2.h"

namespace engine {

class EarClipping {
 public:
  struct Rules {
    // Whether the corner a → b → c turns left enough to be cut.
    bool (*convex)(Vec2 a, Vec2 b, Vec2 c) = StrictlyLeft;
    // Whether a remaining vertex at the very place of one of the ear's corners blocks it. An
    // outline that repeats a point (a keyhole into a hole, a point given twice) needs false.
    bool coincidentBlocks = true;
    // When set: a corner a → b → c it calls flat loses b without a triangle (b encloses nothing).
    // A point repeated next to itself needs it, or the two split the corner they stand on into two
    // flat ones that can never be cut.
    bool (*flat)(Vec2 a, Vec2 b, Vec2 c) = nullptr;
    // After a cut, try next the corner it left (the cut vertex's two neighbours and the one after)
    // instead of moving on: a convex outline then comes out as a fan from its last point.
    bool stayAfterCut = false;
  };
  struct Result {
    std::vector<int> triangles;  // index triples in clipping order, each counter-clockwise
    std::vector<int> remaining;  // the corners (in walking order) among which no ear was found; empty
                                 // when the outline was cut up whole
  };

  // Fewer than 3 points give nothing, with nothing remaining.
  static Result Clip(std::span<const Vec2> points, const Rules& rules);
  static Result Clip(std::span<const Vec2> points) { return Clip(points, Rules{}); }

  // Signed area, ½ Σ (x_prev·y_i − x_i·y_prev); positive for a counter-clockwise outline.
  static float Area(std::span<const Vec2> points);
  // Whether the corner V[u], V[v], V[w] is an ear under `rules`: it turns left, and no other of the
  // nv remaining vertices lies inside it.
  static bool Snip(int u, int v, int w, int nv, const std::vector<int>& V, std::span<const Vec2> points,
                   const Rules& rules);
  // P inside the counter-clockwise triangle A, B, C or on its edges.
  static bool InsideTriangle(Vec2 A, Vec2 B, Vec2 C, Vec2 P);
  // (b − a) × (c − a) is at least the smallest positive float: any positive turn, however slight.
  static bool StrictlyLeft(Vec2 a, Vec2 b, Vec2 c);
};

}  // namespace engine
