// The window backend on SDL's invisible "offscreen" video driver (asked for by name, as a machine
// without a display must): it opens at the desktop default size and draws the world like any frame,
// and a window resized by its player is drawn whole at its new size.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "platform/WindowBackend.h"

namespace engine::test {
namespace {

class WindowBackendTest : public ::testing::Test {
 protected:
  WindowBackendTest() { SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen"); }
  ~WindowBackendTest() override { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }

  void SetUp() override {
    try {
      backend = std::make_unique<WindowBackend>();
    } catch (const std::exception& e) {
      GTEST_SKIP() << "SDL has no offscreen video driver here: " << e.what();
    }
  }

  // A blue background under a red dot of radius 1 at the centre of the view.
  static void AddRedDotOnBlue(World& world) {
    auto* camera = world.CreateGameObject("Main Camera")->AddComponent<Camera>();
    camera->backgroundColor = Color(0, 0, 1);
    auto* shape = world.CreateGameObject("Dot")->AddComponent<ShapeRenderer>();
    Shape s;
    s.radius = 1;
    s.color = Color(1, 0, 0);
    shape->shapes = {s};
  }

  std::unique_ptr<WindowBackend> backend;
};

TEST_F(WindowBackendTest, OpensAtTheDefaultSizeAndDrawsFrames) {
  EXPECT_EQ(backend->size(), Vec2(540, 960));
  ASSERT_NE(backend->window(), nullptr);
  WindowBackend* raw = backend.get();
  World world;
  RenderSystem::Of(world).SetBackend(std::move(backend));
  AddRedDotOnBlue(world);
  RenderSystem::Of(world).DrawFrame();
  Image frame = raw->ReadPixels();
  ASSERT_EQ(frame.width, 540);
  EXPECT_GT(frame.At(270, 480).r, 0.95f);
  EXPECT_GT(frame.At(10, 10).b, 0.95f);
  world.Frame();  // a whole frame presents without trouble
  EXPECT_EQ(RenderSystem::Of(world).lastFrame().renderers, 1);
}

// The window's own picture keeps what was drawn into it, and only what changes is drawn again;
// after a resize nothing of the old frame may be left, whatever changed in the scene.
TEST_F(WindowBackendTest, AResizedWindowIsDrawnWholeAtItsNewSize) {
  WindowBackend* raw = backend.get();
  World world;
  RenderSystem& render = RenderSystem::Of(world);
  render.SetBackend(std::move(backend));
  render.barColor = Color(0, 1, 0);
  AddRedDotOnBlue(world);
  world.Frames(3);

  for (Vec2 size : {Vec2(900, 900), Vec2(1080, 1920), Vec2(900, 900), Vec2(1280, 720)}) {
    SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
    SDL_SetWindowSize(raw->window(), static_cast<int>(size.x), static_cast<int>(size.y));
    SDL_PumpEvents();
    world.Frame();
    ASSERT_EQ(render.screenSize(), size);
    Image frame = raw->ReadPixels();
    ASSERT_EQ(frame.width, static_cast<int>(size.x));
    const int cx = frame.width / 2, cy = frame.height / 2;
    EXPECT_GT(frame.At(cx, cy).r, 0.95f) << "the dot at the new centre";
    EXPECT_GT(frame.At(cx, 3).b, 0.95f) << "the view's sky at the top";
    // The 9:16 view leaves bars at the sides of a wider window.
    if (size.x * 16 > size.y * 9) {
      EXPECT_GT(frame.At(3, cy).g, 0.95f) << "a bar at the left";
    }
  }
}

}  // namespace
}  // namespace engine::test
