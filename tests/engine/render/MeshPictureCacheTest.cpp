// Still meshes get pictures of themselves: a small one from its second frame unchanged, one larger
// than a frame's making budget only once it has stayed still a while, so a mesh that rests a frame
// or two between moves does not cost a frame's worth of making for a picture never used again.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/MeshPictureCache.h"

namespace engine::test {
namespace {

constexpr int kWidth = 64, kHeight = 48;  // a frame's budget: 64 × 48 / 64 = 48 pixels

struct Mesh {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

// A square of `side` pixels at x, y as a fan of eight triangles (enough to be worth a picture).
Mesh Square(float x, float y, float side) {
  Mesh m;
  const SDL_Color c{200, 100, 50, 255};
  m.vertices.push_back({{x + side / 2, y + side / 2}, c, {0, 0}});
  const float corners[8][2] = {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}, {0.5f, 1}, {0, 1}, {0, 0.5f}};
  for (const auto& k : corners) m.vertices.push_back({{x + k[0] * side, y + k[1] * side}, c, {0, 0}});
  for (int i = 0; i < 8; ++i) m.indices.insert(m.indices.end(), {0, 1 + i, 1 + (i + 1) % 8});
  return m;
}

class MeshPictureCacheTest : public ::testing::Test {
 protected:
  MeshPictureCacheTest() {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    _cache = std::make_unique<MeshPictureCache>(_renderer, 1 << 20);
  }
  ~MeshPictureCacheTest() override {
    _cache.reset();
    SDL_DestroyRenderer(_renderer);
    SDL_FreeSurface(_surface);
  }
  // One frame drawing `mesh`: whether it came from a picture.
  bool Frame(const Mesh& mesh) {
    _cache->BeginFrame();
    SDL_Rect place{};
    uint64_t id = 0;
    return _cache->Find(mesh.vertices.data(), static_cast<int>(mesh.vertices.size()), mesh.indices.data(),
                        static_cast<int>(mesh.indices.size()), kWidth, kHeight, place, id) != nullptr;
  }
  void Skip(int frames) {
    for (int f = 0; f < frames; ++f) _cache->BeginFrame();
  }
  // The first frame (1-based, counted from the call) in which `mesh`, drawn still every frame, comes from a picture; 0: none in `frames`.
  int FirstPictureFrame(const Mesh& mesh, int frames) {
    for (int f = 1; f <= frames; ++f)
      if (Frame(mesh)) return f;
    return 0;
  }

  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
  std::unique_ptr<MeshPictureCache> _cache;
};

TEST_F(MeshPictureCacheTest, ASmallStillMeshIsAPictureFromItsSecondFrame) {
  EXPECT_EQ(FirstPictureFrame(Square(10, 10, 5), 10), 2);
}

TEST_F(MeshPictureCacheTest, ALargeMeshIsAPictureOnlyOnceItHasStayedStill) {
  Skip(MeshPictureCache::kLargeStillFrames);  // past the first frames
  EXPECT_EQ(FirstPictureFrame(Square(10, 10, 30), 40), 1 + MeshPictureCache::kLargeStillFrames);
}

TEST_F(MeshPictureCacheTest, TheStillScreenPutUpFirstIsAPictureFromItsSecondFrame) {
  EXPECT_EQ(FirstPictureFrame(Square(10, 10, 30), 40), 2);
}

TEST_F(MeshPictureCacheTest, ALargeMeshThatRestsBetweenMovesGetsNoPicture) {
  Skip(MeshPictureCache::kLargeStillFrames);
  // Still for three frames, then a little larger, again and again: a sunburst turning by steps.
  for (int step = 0; step < 10; ++step) {
    const Mesh m = Square(5, 5, 30 + 0.25f * static_cast<float>(step));
    for (int f = 0; f < 3; ++f) EXPECT_FALSE(Frame(m)) << "step " << step << ", frame " << f;
  }
  EXPECT_EQ(_cache->pictures(), 0);
}

}  // namespace
}  // namespace engine::test
