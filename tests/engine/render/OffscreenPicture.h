// Shared by the tests that read pixels back: a World drawing into an off-screen picture through a
// main camera, and a colour comparison that prints both colours in bytes when it fails.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"

namespace engine::test {

struct OffscreenPicture {
  OffscreenBackend* backend = nullptr;
  Camera* camera = nullptr;
};

// Gives `world` a picture of `width` × `height` pixels and a main camera with `background`.
inline OffscreenPicture OpenOffscreen(World& world, int width, int height, Color background) {
  auto backend = std::make_unique<OffscreenBackend>(width, height);
  OffscreenPicture picture{backend.get(), nullptr};
  RenderSystem::Of(world).SetBackend(std::move(backend));
  GameObject* o = world.CreateGameObject("Main Camera");
  o->tag = "MainCamera";
  picture.camera = o->AddComponent<Camera>();
  picture.camera->backgroundColor = background;
  return picture;
}

// Red, green and blue each within `tolerance` (0..1); alpha is not compared.
inline ::testing::AssertionResult ColorNear(Color actual, Color expected, float tolerance) {
  auto off = [&](float a, float b) { return std::fabs(a - b) > tolerance; };
  if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
    return ::testing::AssertionFailure()
           << "got (" << actual.r * 255 << ", " << actual.g * 255 << ", " << actual.b * 255 << "), expected ("
           << expected.r * 255 << ", " << expected.g * 255 << ", " << expected.b * 255 << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace engine::test
