// The rows of pixels of a triangle are the pixels SDL's software renderer covers for it, checked
// against SDL itself: each triangle drawn by SDL_RenderGeometry and filled from its rows, in two
// pictures that must match pixel for pixel.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <random>
#include <vector>

#include "engine/render/TriangleSpans.h"

namespace engine::test {
namespace {

constexpr int kWidth = 64, kHeight = 48;

class Picture {
 public:
  Picture() {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    SDL_SetRenderDrawColor(_renderer, 255, 255, 255, 255);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  }
  ~Picture() {
    SDL_DestroyRenderer(_renderer);
    SDL_FreeSurface(_surface);
  }
  SDL_Renderer* renderer() const { return _renderer; }
  // The covered pixels, row by row, '#' or '.'.
  std::string Coverage() {
    SDL_RenderFlush(_renderer);
    std::string out;
    for (int y = 0; y < kHeight; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch);
      for (int x = 0; x < kWidth; ++x) out += (row[x] & 0xffffff) ? '#' : '.';
      out += '\n';
    }
    return out;
  }

 private:
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
};

struct Triangle {
  SDL_FPoint a, b, c;
};

// SDL's coverage and the rows' coverage of one triangle within `clip`.
void ExpectSameCoverage(const Triangle& t, const SDL_Rect& clip) {
  Picture bySdl, byRows;
  SDL_RenderSetClipRect(bySdl.renderer(), &clip);
  const SDL_Color white{255, 255, 255, 255};
  const SDL_Vertex v[3] = {{t.a, white, {0, 0}}, {t.b, white, {0, 0}}, {t.c, white, {0, 0}}};
  SDL_RenderGeometry(bySdl.renderer(), nullptr, v, 3, nullptr, 0);
  std::vector<SDL_Rect> rows;
  ASSERT_TRUE(AppendTriangleSpans(t.a, t.b, t.c, clip, rows));
  for (const SDL_Rect& r : rows) {
    SDL_Rect inside{};
    EXPECT_TRUE(SDL_IntersectRect(&r, &clip, &inside) && std::memcmp(&inside, &r, sizeof r) == 0)
        << "a row outside the clip";
  }
  if (!rows.empty()) SDL_RenderFillRects(byRows.renderer(), rows.data(), static_cast<int>(rows.size()));
  EXPECT_EQ(byRows.Coverage(), bySdl.Coverage());
}

TEST(TriangleSpansTest, RowsCoverThePixelsSdlCovers) {
  const SDL_Rect whole{0, 0, kWidth, kHeight};
  struct Case {
    const char* what;
    Triangle t;
    SDL_Rect clip;
  } cases[] = {
      {"clockwise on screen", {{3, 2}, {40, 9}, {12, 30}}, whole},
      {"the same the other way round", {{3, 2}, {12, 30}, {40, 9}}, whole},
      {"corners between pixels", {{3.7f, 2.2f}, {40.9f, 9.5f}, {12.5f, 30.99f}}, whole},
      {"a flat top and bottom (edges along a row)", {{5, 5}, {30, 5}, {18, 40}}, whole},
      {"an edge along a column", {{10, 3}, {10, 40}, {50, 20}}, whole},
      {"a thin sliver", {{0, 0}, {63, 47}, {62, 47}}, whole},
      {"corners off the picture", {{-20.5f, -7.3f}, {90, 10}, {20, 70.6f}}, whole},
      {"cut by a clip", {{3, 2}, {60, 9}, {12, 46}}, {10, 8, 20, 15}},
      {"wholly outside its clip", {{3, 2}, {20, 2}, {3, 20}}, {40, 30, 10, 10}},
      {"flat (no area)", {{3, 3}, {20, 20}, {40, 40}}, whole},
      {"smaller than a pixel", {{5.1f, 5.1f}, {5.9f, 5.2f}, {5.5f, 5.8f}}, whole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectSameCoverage(c.t, c.clip);
  }
}

TEST(TriangleSpansTest, RowsCoverThePixelsSdlCoversForManyTriangles) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> x(-16, kWidth + 16), y(-16, kHeight + 16);
  for (int i = 0; i < 300; ++i) {
    Triangle t{{x(random), y(random)}, {x(random), y(random)}, {x(random), y(random)}};
    SDL_Rect clip{0, 0, kWidth, kHeight};
    if (i % 2 == 1) {  // every other one cut by a clip somewhere in the picture
      clip.x = std::uniform_int_distribution<int>(0, kWidth - 1)(random);
      clip.y = std::uniform_int_distribution<int>(0, kHeight - 1)(random);
      clip.w = std::uniform_int_distribution<int>(1, kWidth - clip.x)(random);
      clip.h = std::uniform_int_distribution<int>(1, kHeight - clip.y)(random);
    }
    SCOPED_TRACE(i);
    ExpectSameCoverage(t, clip);
    if (HasFailure()) break;
  }
}

// SDL's own sums overflow for corners this far out; the rows still cover what the triangle does.
TEST(TriangleSpansTest, ATriangleFarLargerThanThePictureCoversItWhereItLies) {
  const SDL_Rect whole{0, 0, kWidth, kHeight};
  std::vector<SDL_Rect> rows;
  ASSERT_TRUE(AppendTriangleSpans({-5e9f, -5e9f}, {5e9f, -5e9f}, {0, 5e9f}, whole, rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].x, 0);
  EXPECT_EQ(rows[0].y, 0);
  EXPECT_EQ(rows[0].w, kWidth);
  EXPECT_EQ(rows[0].h, kHeight);
  // An upright edge at x = 20.25 through the picture, the far corner to its right: the pixels
  // whose centres lie right of the edge, from column 20 on.
  rows.clear();
  ASSERT_TRUE(AppendTriangleSpans({20.25f, -1e4f}, {1e9f, 0}, {20.25f, 1e4f}, whole, rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].x, 20);
  EXPECT_EQ(rows[0].x + rows[0].w, kWidth);
  EXPECT_EQ(rows[0].h, kHeight);
}

TEST(TriangleSpansTest, CornersNotFiniteAreLeftToSdl) {
  std::vector<SDL_Rect> rows;
  const SDL_Rect whole{0, 0, kWidth, kHeight};
  EXPECT_FALSE(AppendTriangleSpans({0, 0}, {NAN, 0}, {0, 10}, whole, rows));
  EXPECT_FALSE(AppendTriangleSpans({0, 0}, {INFINITY, 0}, {0, 10}, whole, rows));
  EXPECT_TRUE(rows.empty());
}

}  // namespace
}  // namespace engine::test
