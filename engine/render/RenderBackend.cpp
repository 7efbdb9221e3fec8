// Reading a backend's frame back into memory.
#include "engine/render/RenderBackend.h"

#include <stdexcept>
#include <string>

namespace engine {

Image RenderBackend::ReadPixels() const {
  SDL_Renderer* r = renderer();
  if (!r) throw std::runtime_error("nothing is drawn without a window or an off-screen picture");
  int w = 0, h = 0;
  // The size comes from the renderer, since on high-density displays its output can have more
  // pixels than the window has units.
  if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0)
    throw std::runtime_error(std::string("cannot read the frame: ") + SDL_GetError());
  Image image(w, h);
  // RGBA32 means bytes in the order R, G, B, A on either endianness, with rows packed at w × 4.
  if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) != 0)
    throw std::runtime_error(std::string("cannot read the frame: ") + SDL_GetError());
  return image;
}

}  // namespace engine
