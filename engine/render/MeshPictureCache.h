// Still meshes drawn as pictures. Rasterising triangles is what a frame spends its time on (SDL's
// software renderer, and Mesa's llvmpipe behind the window on machines without a GPU), while most
// of a screen does not change from one frame to the next. A mesh handed over unchanged (the same
// screen-pixel vertices relative to whole pixels, colours and triangles) in two frames running is
// rasterised once (a large one only once it has stayed still a while), by SDL's software renderer,
// into a picture of its bounding box on screen, and is drawn from then on by copying that picture
// at the same whole-pixel place, which looks the same:
// the picture keeps each pixel's coverage and its blended colour (stored un-premultiplied, so
// translucent layers over nothing come out as they did over the screen). Pictures not drawn for a
// couple of frames are released; their total size is capped, and so is what one frame makes.
#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class MeshPictureCache {
 public:
  static constexpr int kMinTriangles = 6;  // smaller meshes draw faster than a lookup pays back
  static constexpr int kKeepFrames = 2;    // a picture not drawn for this many frames is released
  // Pictures made in one frame cover at most this part of the screen (the first one whatever its
  // size): a screen that comes in whole (a bubble, a panel) has its pictures made over a few frames
  // instead of all in its second one. The rest draw as triangles until their turn.
  static constexpr int kMadePerFrameDivisor = 64;  // screen area / this, in pixels
  // A mesh larger than that budget gets its picture only once it has been drawn unchanged for this
  // many frames running, except in the cache's first frames (a scene's, a new screen size's), when
  // nothing has moved yet and what repeats is the still screen being put up.
  static constexpr int kLargeStillFrames = 12;

  // `maxBytes`: the pictures' total size at most.
  MeshPictureCache(SDL_Renderer* renderer, size_t maxBytes);
  ~MeshPictureCache();
  MeshPictureCache(const MeshPictureCache&) = delete;
  MeshPictureCache& operator=(const MeshPictureCache&) = delete;

  // Call at the start of every frame.
  void BeginFrame();
  // The picture of the untextured mesh (SDL vertices on a `screenW` × `screenH` output), to be
  // copied unscaled at `place`, with `id` naming what it shows; null when the caller must draw
  // the triangles itself (first sight, too small, too large for the cap, wholly off screen).
  SDL_Texture* Find(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount, int screenW,
                    int screenH, SDL_Rect& place, uint64_t& id);

  size_t bytes() const { return _bytes; }
  int pictures() const { return _pictures; }
  int picturesDrawn() const { return _drawn; }  // this frame
  int picturesMade() const { return _made; }    // this frame

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    SDL_Rect place{};
    int lastFrame = 0;
    int stillSince = 0;  // the first of the frames running in which it was drawn unchanged
  };
  SDL_Texture* Rasterise(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                         const SDL_Rect& place);

  SDL_Renderer* _renderer;
  size_t _maxBytes;
  size_t _bytes = 0;
  int _pictures = 0;
  int _drawn = 0;
  int _made = 0;
  int64_t _madePixels = 0;  // this frame
  int _frame = 0;
  std::unordered_map<uint64_t, Entry> _entries;  // by the mesh's hash
  std::vector<SDL_Rect> _rows;  // scratch for FillTriangles
};

}  // namespace engine
