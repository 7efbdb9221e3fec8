// A World with a 1080 × 1920 headless screen and an overlay canvas, and a helper that adds UI
// elements on the "UI" layer: what the UI tests build their little screens from.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    Screen({1080, 1920});
    canvas = Element("Canvas", nullptr);
  }
  void Screen(Vec2 size) { RenderSystem::Of(world).SetBackend(std::make_unique<NullBackend>(size)); }
  // A centred element of `size` canvas units, a hit-test target unless it is a canvas.
  RectTransform* Element(const char* name, RectTransform* parent, Vec2 anchoredPosition = {},
                         Vec2 size = {100, 100}) {
    GameObject* o = world.CreateGameObject(name, parent ? parent->gameObject() : nullptr);
    o->layer = Layers::NameToLayer("UI");
    auto* r = o->AddComponent<RectTransform>();
    r->anchoredPosition = anchoredPosition;
    r->sizeDelta = size;
    r->raycastTarget = parent != nullptr;
    return r;
  }
  std::vector<std::string> Hits(Vec2 screen) {
    std::vector<std::string> names;
    for (const RaycastResult& r : EventSystem::RaycastAll(world, screen)) names.push_back(r.gameObject->name);
    return names;
  }

  World world;
  RectTransform* canvas;
};

// The area the triangles of `mesh` cover (they never overlap in what the UI builds).
inline float MeshArea(const Mesh& mesh) {
  float area = 0;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    Vec2 a = mesh.vertices[mesh.indices[t]].position, b = mesh.vertices[mesh.indices[t + 1]].position,
         c = mesh.vertices[mesh.indices[t + 2]].position;
    area += std::fabs(Vec2::Cross(b - a, c - a)) * 0.5f;
  }
  return area;
}

inline ::testing::AssertionResult RectNear(Rect actual, Rect expected, float tolerance = 1e-3f) {
  if (std::fabs(actual.x - expected.x) > tolerance || std::fabs(actual.y - expected.y) > tolerance ||
      std::fabs(actual.width - expected.width) > tolerance ||
      std::fabs(actual.height - expected.height) > tolerance)
    return ::testing::AssertionFailure()
           << "got {" << actual.x << ", " << actual.y << ", " << actual.width << ", " << actual.height
           << "}, expected {" << expected.x << ", " << expected.y << ", " << expected.width << ", "
           << expected.height << "}";
  return ::testing::AssertionSuccess();
}

}  // namespace engine::test
