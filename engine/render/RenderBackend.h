// Where frames go: a window, an off-screen picture or nowhere. The render system draws through the
// backend's SDL renderer; a backend without one (headless) makes every frame cost nothing.
#pragma once

#include <SDL2/SDL.h>

#include "engine/core/Vec2.h"
#include "engine/render/Image.h"

namespace engine {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  // The output in pixels (the whole window or picture).
  virtual Vec2 size() const = 0;
  // Null when nothing is drawn.
  virtual SDL_Renderer* renderer() const { return nullptr; }
  // Shows the finished frame.
  virtual void Present() {}

  // The pixels drawn so far in this frame; throws std::runtime_error when the backend draws nothing.
  Image ReadPixels() const;
};

}  // namespace engine
