// Frames drawn into an RGBA picture in memory by SDL's software renderer: needs no display and no
// video driver. Used for screenshots, tools and tests.
#pragma once

#include <filesystem>

#include "engine/render/RenderBackend.h"

namespace engine {

class OffscreenBackend : public RenderBackend {
 public:
  OffscreenBackend(int width = 540, int height = 960);  // throws std::runtime_error
  ~OffscreenBackend() override;
  OffscreenBackend(const OffscreenBackend&) = delete;
  OffscreenBackend& operator=(const OffscreenBackend&) = delete;

  Vec2 size() const override;
  SDL_Renderer* renderer() const override { return _renderer; }
  void Present() override;
  bool keepsPicture() const override { return true; }
  SDL_Surface* surface() const { return _surface; }

  // The picture as drawn so far, to a PNG file; throws std::runtime_error.
  void SavePng(const std::filesystem::path& file) const;

 private:
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
};

}  // namespace engine
