// A 32-bit surface with SDL's software renderer on it.
#include "engine/render/OffscreenBackend.h"

#include <stdexcept>
#include <string>

#include "engine/render/Png.h"

namespace engine {

OffscreenBackend::OffscreenBackend(int width, int height) {
  if (width <= 0 || height <= 0) throw std::runtime_error("an off-screen picture needs a positive size");
  // ARGB8888: the format SDL's blitters and blended fills have fast paths for.
  _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!_surface)
    throw std::runtime_error(std::string("cannot make an off-screen picture: ") + SDL_GetError());
  _renderer = SDL_CreateSoftwareRenderer(_surface);
  if (!_renderer) {
    std::string why = SDL_GetError();
    SDL_FreeSurface(_surface);
    throw std::runtime_error("cannot draw off screen: " + why);
  }
}

OffscreenBackend::~OffscreenBackend() {
  SDL_DestroyRenderer(_renderer);
  SDL_FreeSurface(_surface);
}

Vec2 OffscreenBackend::size() const {
  return {static_cast<float>(_surface->w), static_cast<float>(_surface->h)};
}

void OffscreenBackend::Present() { SDL_RenderFlush(_renderer); }

void OffscreenBackend::SavePng(const std::filesystem::path& file) const {
  engine::SavePng(file, ReadPixels());
}

}  // namespace engine
