// The retained frame draws again only where two frames differ. Where an operation came or went
// between them (a bubble shown over the scene, a coin gone), only its place is drawn again, not the
// whole screen; and what ends up in the picture is what a fresh drawing of the frame gives.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/render/RetainedFrame.h"

namespace engine::test {
namespace {

constexpr int kWidth = 64, kHeight = 48;

struct Box {
  SDL_Rect rect;
  SDL_Color color;
};

const Box kSky{{0, 0, kWidth, kHeight}, {20, 30, 40, 255}};
const Box kHill{{0, 30, kWidth, 18}, {40, 160, 60, 255}};
const Box kSun{{40, 4, 10, 10}, {250, 220, 60, 255}};
const Box kBubble{{8, 8, 12, 9}, {255, 255, 255, 200}};  // translucent: blends over what is under it
const Box kCoin{{30, 20, 6, 6}, {250, 200, 0, 255}};
const Box kCover{{24, 16, 20, 16}, {17, 26, 44, 255}};  // opaque, over the coin's old and new places
const Box kVeil{{24, 16, 20, 16}, {17, 26, 44, 160}};

class Surface {
 public:
  Surface() {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    _renderer = SDL_CreateSoftwareRenderer(_surface);
  }
  ~Surface() {
    SDL_DestroyRenderer(_renderer);
    SDL_FreeSurface(_surface);
  }
  SDL_Renderer* renderer() const { return _renderer; }
  std::vector<uint8_t> Pixels() const {
    const auto* p = static_cast<const uint8_t*>(_surface->pixels);
    return {p, p + static_cast<size_t>(_surface->pitch) * kHeight};
  }

 private:
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
};

// One frame of fills, recorded and drawn where it changed; the damage it drew again.
std::vector<SDL_Rect> Play(RetainedFrame& frame, const std::vector<Box>& boxes) {
  frame.Begin(kWidth, kHeight);
  for (const Box& b : boxes) frame.Fill(b.rect, b.color, SDL_BLENDMODE_BLEND);
  frame.End(false);
  return frame.damage();
}

int Area(const std::vector<SDL_Rect>& rects) {
  int a = 0;
  for (const SDL_Rect& r : rects) a += r.w * r.h;
  return a;
}

bool Covers(const std::vector<SDL_Rect>& rects, const SDL_Rect& inner) {
  for (const SDL_Rect& r : rects) {
    SDL_Rect both{};
    if (SDL_IntersectRect(&r, &inner, &both) && both.w == inner.w && both.h == inner.h) return true;
  }
  return false;
}

TEST(RetainedFrameTest, AnOperationThatCameOrWentIsDrawnAgainOnlyWhereItLies) {
  struct Case {
    const char* what;
    std::vector<Box> before, after;
    SDL_Rect changed;  // must be drawn again
    int most;          // pixels drawn again at most
  } cases[] = {
      {"a bubble shown between the scene and the sun", {kSky, kHill, kSun}, {kSky, kHill, kBubble, kSun},
       kBubble.rect, 12 * 9},
      {"a bubble shown on top", {kSky, kHill, kSun}, {kSky, kHill, kSun, kBubble}, kBubble.rect, 12 * 9},
      {"a coin gone", {kSky, kHill, kCoin, kSun}, {kSky, kHill, kSun}, kCoin.rect, 6 * 6},
      {"a coin gone and the sun moved", {kSky, kCoin, kHill, kSun},
       {kSky, kHill, {{42, 6, 10, 10}, kSun.color}}, kCoin.rect, 6 * 6 + 12 * 12},
      // The hill between the two changes is not drawn again.
      {"a coin moved early and a bubble shown late", {kSky, kCoin, kHill, kSun},
       {kSky, {{31, 21, 6, 6}, kCoin.color}, kHill, kSun, kBubble}, kBubble.rect, 7 * 7 + 12 * 9},
      // Under an opaque cover nothing shows; under a translucent one the moved coin still does.
      {"a coin moved under an opaque cover", {kSky, kCoin, kCover, kSun},
       {kSky, {{31, 21, 6, 6}, kCoin.color}, kCover, kSun}, {31, 21, 6, 6}, 7 * 7},
      {"a coin moved under a translucent cover", {kSky, kCoin, kVeil, kSun},
       {kSky, {{31, 21, 6, 6}, kCoin.color}, kVeil, kSun}, {31, 21, 6, 6}, 7 * 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surface kept;
    RetainedFrame frame(kept.renderer(), true);
    EXPECT_EQ(Area(Play(frame, c.before)), kWidth * kHeight) << "the first frame is drawn whole";
    std::vector<SDL_Rect> damage = Play(frame, c.after);
    EXPECT_TRUE(Covers(damage, c.changed));
    EXPECT_LE(Area(damage), c.most);

    // Drawn in the kept picture over the old frame, it looks as the new frame drawn afresh.
    Surface fresh;
    RetainedFrame once(fresh.renderer(), true);
    Play(once, c.after);
    EXPECT_TRUE(kept.Pixels() == fresh.Pixels());
  }
}


// A mesh of translucent one-colour triangles overlapping each other, a gradient one and an opaque
// one, drawn through the retained frame, looks as SDL draws the same mesh straight: the same pixels
// covered, in the same order, each channel within two steps of rounding (SDL blends a triangle's
// scratch picture and a filled row with slightly different integer arithmetic).
TEST(RetainedFrameTest, TrianglesLookAsSdlDrawsThem) {
  const SDL_Color ray{255, 246, 176, 160}, glow{255, 243, 166, 64}, solid{30, 60, 200, 255};
  std::vector<SDL_Vertex> v;
  auto add = [&](SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color ca, SDL_Color cb, SDL_Color cc) {
    v.push_back({a, ca, {0, 0}});
    v.push_back({b, cb, {0, 0}});
    v.push_back({c, cc, {0, 0}});
  };
  add({32, 24}, {60.3f, 20.5f}, {58.7f, 31.2f}, ray, ray, ray);
  add({32, 24}, {45.5f, 1.2f}, {52, 4}, ray, ray, ray);
  add({32, 24}, {2, 40}, {70, 44}, glow, glow, glow);  // over the others and off the picture
  add({10, 5}, {25, 8}, {12, 20}, solid, solid, solid);
  add({5, 30}, {30, 47}, {3, 46}, ray, glow, SDL_Color{200, 40, 40, 220});
  std::vector<int> indices(v.size());
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i);

  Surface retained, straight;
  RetainedFrame frame(retained.renderer(), true);
  frame.Begin(kWidth, kHeight);
  frame.Fill(kSky.rect, kSky.color, SDL_BLENDMODE_NONE);
  frame.Geometry(nullptr, 0, v.data(), static_cast<int>(v.size()), indices.data(), static_cast<int>(indices.size()));
  frame.End(false);
  SDL_RenderFlush(retained.renderer());

  SDL_Renderer* r = straight.renderer();
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, kSky.color.r, kSky.color.g, kSky.color.b, kSky.color.a);
  SDL_RenderFillRect(r, &kSky.rect);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  for (size_t i = 0; i < v.size(); i += 3) SDL_RenderGeometry(r, nullptr, v.data() + i, 3, nullptr, 0);
  SDL_RenderFlush(r);

  const std::vector<uint8_t> a = retained.Pixels(), b = straight.Pixels();
  ASSERT_EQ(a.size(), b.size());
  int worst = 0, changed = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    worst = std::max(worst, std::abs(a[i] - b[i]));
    changed += (i % 4 != 3) && b[i] != (i % 4 == 0 ? kSky.color.b : i % 4 == 1 ? kSky.color.g : kSky.color.r);
  }
  EXPECT_GT(changed, 500) << "the triangles drew";
  EXPECT_LE(worst, 2);
}


// One mesh of small pieces far apart (confetti) that moved is drawn again where its pieces were
// and are, not over the whole box round them; and the picture is what a fresh drawing gives.
TEST(RetainedFrameTest, AMeshOfScatteredPiecesIsDrawnAgainPieceByPiece) {
  const SDL_Color paper{255, 84, 112, 230};
  auto confetti = [&](float shift) {
    std::vector<SDL_Vertex> v;
    for (const SDL_FPoint at : {SDL_FPoint{3, 3}, SDL_FPoint{55, 4}, SDL_FPoint{6, 38}, SDL_FPoint{52, 40}}) {
      const float x = at.x + shift, y = at.y + shift;
      for (const SDL_FPoint p : {SDL_FPoint{x, y}, SDL_FPoint{x + 4, y}, SDL_FPoint{x + 4, y + 3}, SDL_FPoint{x, y},
                                 SDL_FPoint{x + 4, y + 3}, SDL_FPoint{x, y + 3}})
        v.push_back({p, paper, {0, 0}});
    }
    return v;
  };
  auto play = [&](RetainedFrame& frame, const std::vector<SDL_Vertex>& v) {
    std::vector<int> indices(v.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i);
    frame.Begin(kWidth, kHeight);
    frame.Fill(kSky.rect, kSky.color, SDL_BLENDMODE_NONE);
    frame.Fill(kSun.rect, kSun.color, SDL_BLENDMODE_BLEND);  // between the pieces: not drawn again
    frame.Geometry(nullptr, 0, v.data(), static_cast<int>(v.size()), indices.data(), static_cast<int>(indices.size()));
    frame.End(false);
  };
  Surface kept;
  RetainedFrame frame(kept.renderer(), true);
  play(frame, confetti(0));
  play(frame, confetti(1.5f));
  // Each piece's old and new places with their margins: at most 9 × 8 pixels a piece.
  EXPECT_LE(Area(frame.damage()), 4 * 9 * 8);
  for (const SDL_Rect& d : frame.damage()) EXPECT_FALSE(SDL_HasIntersection(&d, &kSun.rect));

  Surface fresh;
  RetainedFrame once(fresh.renderer(), true);
  play(once, confetti(1.5f));
  SDL_RenderFlush(kept.renderer());
  SDL_RenderFlush(fresh.renderer());
  EXPECT_TRUE(kept.Pixels() == fresh.Pixels());
}

}  // namespace
}  // namespace engine::test
