// The headless backend: draws nothing and costs nothing, but keeps a screen size so that cameras,
// input and the UI canvas still map positions (540 × 960, the desktop window's default).
#pragma once

#include "engine/render/RenderBackend.h"

namespace engine {

class NullBackend : public RenderBackend {
 public:
  explicit NullBackend(Vec2 size = {540, 960}) : _size(size) {}
  Vec2 size() const override { return _size; }
  void SetSize(Vec2 size) { _size = size; }

 private:
  Vec2 _size;
};

}  // namespace engine
