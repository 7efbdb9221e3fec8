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
  // True when the output is a picture in memory that keeps what was drawn into it from one frame to
  // the next: the render system then draws only what changed, straight into it, and shows it with
  // PresentChanged.
  virtual bool keepsPicture() const { return false; }
  // Shows the finished frame of which only `rects` (SDL's top-down pixels) changed since the last
  // one shown; the whole of it by default.
  virtual void PresentChanged(const SDL_Rect* rects, int count) {
    (void)rects, (void)count;
    Present();
  }

  // The pixels drawn so far in this frame; throws std::runtime_error when the backend draws nothing.
  Image ReadPixels() const;
};

}  // namespace engine
