// The window backend on SDL's invisible "offscreen" video driver (asked for by name, as a machine
// without a display must): it opens at the desktop default size and draws the world like any frame.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/WindowBackend.h"

namespace engine::test {
namespace {

class WindowBackendTest : public ::testing::Test {
 protected:
  WindowBackendTest() { SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen"); }
  ~WindowBackendTest() override { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }
};

TEST_F(WindowBackendTest, OpensAtTheDefaultSizeAndDrawsFrames) {
  std::unique_ptr<WindowBackend> backend;
  try {
    backend = std::make_unique<WindowBackend>();
  } catch (const std::exception& e) {
    GTEST_SKIP() << "SDL has no offscreen video driver here: " << e.what();
  }
  EXPECT_EQ(backend->size(), Vec2(540, 960));
  ASSERT_NE(backend->window(), nullptr);
  WindowBackend* raw = backend.get();
  World world;
  RenderSystem::Of(world).SetBackend(std::move(backend));
  auto* camera = world.CreateGameObject("Main Camera")->AddComponent<Camera>();
  camera->backgroundColor = Color(0, 0, 1);
  auto* shape = world.CreateGameObject("Dot")->AddComponent<ShapeRenderer>();
  Shape s;
  s.radius = 1;
  s.color = Color(1, 0, 0);
  shape->shapes = {s};
  RenderSystem::Of(world).DrawFrame();
  Image frame = raw->ReadPixels();
  ASSERT_EQ(frame.width, 540);
  EXPECT_GT(frame.At(270, 480).r, 0.95f);
  EXPECT_GT(frame.At(10, 10).b, 0.95f);
  world.Frame();  // a whole frame presents without trouble
  EXPECT_EQ(RenderSystem::Of(world).lastFrame().renderers, 1);
}

}  // namespace
}  // namespace engine::test
