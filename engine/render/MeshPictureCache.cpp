#include "engine/render/MeshPictureCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/Pixels.h"
#include "engine/render/TriangleSpans.h"
#include "engine/util/Fnv1a.h"

namespace engine {

namespace {

// The mesh hashed word by word: a few hundred microseconds for the busiest screen.
using Hasher = Fnv1a;

}  // namespace

MeshPictureCache::MeshPictureCache(SDL_Renderer* renderer, size_t maxBytes)
    : _renderer(renderer), _maxBytes(maxBytes) {}

// The textures belong to the renderer, so the cache must be destroyed before it.
MeshPictureCache::~MeshPictureCache() {
  for (auto& [hash, e] : _entries)
    if (e.texture) SDL_DestroyTexture(e.texture);
}

void MeshPictureCache::BeginFrame() {
  ++_frame;
  _drawn = 0;
  _made = 0;
  _madePixels = 0;
  for (auto it = _entries.begin(); it != _entries.end();) {
    if (it->second.lastFrame < _frame - kKeepFrames) {
      if (it->second.texture) {
        _bytes -= static_cast<size_t>(it->second.place.w) * it->second.place.h * 4;
        --_pictures;
        SDL_DestroyTexture(it->second.texture);
      }
      it = _entries.erase(it);
    } else {
      ++it;
    }
  }
}

SDL_Texture* MeshPictureCache::Find(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                                    int screenW, int screenH, SDL_Rect& out, uint64_t& id) {
  if (indexCount / 3 < kMinTriangles || vertexCount == 0) return nullptr;
  float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
  for (int i = 1; i < vertexCount; ++i) {
    x0 = std::min(x0, vertices[i].position.x), x1 = std::max(x1, vertices[i].position.x);
    y0 = std::min(y0, vertices[i].position.y), y1 = std::max(y1, vertices[i].position.y);
  }
  if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1))) return nullptr;
  // Whole pixels around it, cut to the screen: nothing outside ever shows.
  int left = std::max(0, FloorPixel(x0)), top = std::max(0, FloorPixel(y0));
  int right = std::min(screenW, CeilPixel(x1) + 1);
  int bottom = std::min(screenH, CeilPixel(y1) + 1);
  if (right <= left || bottom <= top) return nullptr;
  SDL_Rect place{left, top, right - left, bottom - top};

  Hasher hash;
  hash.Add(static_cast<uint64_t>(place.w) << 32 | static_cast<uint32_t>(place.h));
  for (int i = 0; i < vertexCount; ++i) {
    const SDL_Vertex& v = vertices[i];
    hash.Add(v.position.x - static_cast<float>(left));
    hash.Add(v.position.y - static_cast<float>(top));
    uint32_t rgba;
    std::memcpy(&rgba, &v.color, sizeof rgba);
    hash.Add(static_cast<uint64_t>(rgba));
  }
  for (int i = 0; i < indexCount; ++i) hash.Add(static_cast<uint64_t>(static_cast<uint32_t>(indices[i])));

  auto [it, fresh] = _entries.try_emplace(hash.h);
  Entry& e = it->second;
  const int seen = e.lastFrame;
  e.lastFrame = _frame;
  if (fresh || seen < _frame - 1) e.stillSince = _frame;  // new, or back after frames unseen
  if (fresh) return nullptr;
  if (!e.texture) {
    if (seen == _frame) return nullptr;  // a twin earlier in this same frame; the next frame makes the picture
    size_t size = static_cast<size_t>(place.w) * place.h * 4;
    if (_bytes + size > _maxBytes) return nullptr;
    const int64_t pixels = static_cast<int64_t>(place.w) * place.h;
    const int64_t budget = static_cast<int64_t>(screenW) * screenH / kMadePerFrameDivisor;
    // A picture over a frame's budget costs a frame of its own to make: only for a mesh that has
    // stayed still a while, not one that rests for a frame or two between moves (a spinning sunburst).
    if (pixels > budget && _frame > kLargeStillFrames && _frame - e.stillSince < kLargeStillFrames) return nullptr;
    if (_made > 0 && _madePixels + pixels > budget) return nullptr;  // a later frame makes it
    e.texture = Rasterise(vertices, vertexCount, indices, indexCount, place);
    if (!e.texture) return nullptr;
    e.place = place;
    ++_made;
    _madePixels += pixels;
    _bytes += size;
    ++_pictures;
  }
  out = {place.x, place.y, e.place.w, e.place.h};  // twins elsewhere share the picture
  id = hash.h;
  ++_drawn;
  return e.texture;
}

SDL_Texture* MeshPictureCache::Rasterise(const SDL_Vertex* vertices, int vertexCount, const int* indices,
                                         int indexCount, const SDL_Rect& place) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, place.w, place.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_Texture* texture = nullptr;
  if (SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface)) {
    SDL_SetRenderDrawColor(soft, 0, 0, 0, 0);
    SDL_RenderClear(soft);
    SDL_SetRenderDrawBlendMode(soft, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Vertex> moved(vertices, vertices + vertexCount);
    for (SDL_Vertex& v : moved) {
      v.position.x -= static_cast<float>(place.x);
      v.position.y -= static_cast<float>(place.y);
    }
    const SDL_Rect all{0, 0, place.w, place.h};
    FillTriangles(soft, moved.data(), vertexCount, indices, indexCount, all, _rows);
    SDL_RenderFlush(soft);
    SDL_DestroyRenderer(soft);
    // Blending over nothing leaves colour × alpha: divide it out, so copying the picture over the
    // screen blends each pixel as the triangles did.
    SDL_LockSurface(surface);
    for (int y = 0; y < place.h; ++y) {
      auto* row = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
      for (int x = 0; x < place.w; ++x) {
        uint8_t* p = row + 4 * x;
        const unsigned a = p[3];
        if (a == 0 || a == 255) continue;
        for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::min(255u, (p[k] * 255u + a / 2) / a));
      }
    }
    SDL_UnlockSurface(surface);
    texture = SDL_CreateTextureFromSurface(_renderer, surface);
    if (texture) {
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    }
  }
  SDL_FreeSurface(surface);
  return texture;
}

}  // namespace engine
