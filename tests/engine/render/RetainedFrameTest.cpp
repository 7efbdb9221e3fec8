// The retained frame draws again only where two frames differ. Where an operation came or went
// between them (a bubble shown over the scene, a coin gone), only its place is drawn again, not the
// whole screen; and what ends up in the picture is what a fresh drawing of the frame gives.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engine::test
