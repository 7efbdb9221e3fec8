// The whole pixels of one triangle as SDL's software renderer covers them, as rectangles: corners cut
// to whole pixels (towards zero), a pixel in when its centre is, an edge shared by two triangles
// given to one of them (the top-left rule). Filling those rectangles in one colour covers exactly
// the pixels SDL_RenderGeometry would, without the scratch picture of the triangle's whole box that
// SDL makes, clears and blends for every blended triangle.
#pragma once

#include <SDL2/SDL.h>

#include <vector>

namespace engine {

// Within this many pixels of the picture's origin, corners are taken exactly as SDL takes them; a
// triangle with a corner farther out (where SDL's own 32-bit sums overflow) is filled in floating
// point, pixel centres inside.
constexpr float kSpanCornerLimit = 4096;

// Appends the rows of triangle a, b, c that lie in `clip` to `out`, rows of equal extent one above
// the other joined into one rectangle. False (nothing appended) when a corner is not finite.
bool AppendTriangleSpans(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, const SDL_Rect& clip, std::vector<SDL_Rect>& out);

// Draws untextured triangles on SDL's software renderer within `clip` (whole pixels of its output)
// as SDL_RenderGeometry draws them with blending, in their order, so overlaps blend as they would:
// those of one colour are filled as their rows (opaque ones written straight), consecutive ones of
// the same colour in one call; the few whose corners differ in colour are left to SDL. `scratch`
// is only reused between calls. Leaves the renderer's draw colour and blend mode changed.
void FillTriangles(SDL_Renderer* renderer, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                   int indexCount, const SDL_Rect& clip, std::vector<SDL_Rect>& scratch);

}  // namespace engine
