// A frame drawn where it changed. The render system records a frame's drawing as a list of
// operations (triangles, filled rectangles, texture copies, each with its clip rect) instead of
// handing them to SDL at once. The list is matched with the previous frame's in order, operation
// by equal operation (looking a little ahead where operations came or went): the screen boxes of
// those left unmatched, old and new, make the damaged region (disjoint rectangles; a mesh of pieces
// far apart, such as confetti, gives the boxes of its pieces, not the box round them all). Only the
// operations that touch it are replayed there, clipped to it, into a picture of the whole screen
// kept between frames, and that picture is copied to the output. An
// output that keeps its pixels itself (a surface in memory) is that picture: the damage is replayed
// straight into it and nothing is copied. An unchanged frame replays nothing; the backend then need
// not even present it.
#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class RetainedFrame {
 public:
  static constexpr int kMaxDamage = 32;  // rectangles; past it the nearest two are joined
  static constexpr int kMaxPieces = 256;  // pieces of one mesh damaged apart; more: its whole box

  // `outputKeeps`: the renderer's output holds what was drawn into it until it is drawn over.
  explicit RetainedFrame(SDL_Renderer* renderer, bool outputKeeps = false);
  ~RetainedFrame();
  RetainedFrame(const RetainedFrame&) = delete;
  RetainedFrame& operator=(const RetainedFrame&) = delete;

  // Starts recording a frame on a `width` × `height` output.
  void Begin(int width, int height);
  // The clip of the operations that follow (SDL's top-down whole pixels); null: the whole output.
  void SetClip(const SDL_Rect* clip);
  // `textureId` names what the texture shows (null texture: 0), since a released texture's
  // address may come back for another picture.
  void Geometry(SDL_Texture* texture, uint64_t textureId, const SDL_Vertex* vertices, int vertexCount,
                const int* indices, int indexCount);
  void Fill(const SDL_Rect& rect, SDL_Color color, SDL_BlendMode blend);
  void Copy(SDL_Texture* texture, uint64_t textureId, const SDL_FRect& dst, SDL_Color mod);
  // Draws what changed into the kept picture and copies it to the output. False when nothing
  // changed since the last frame (nothing drawn; the output still holds that frame, unless
  // `alwaysCopy`, then it is copied again).
  bool End(bool alwaysCopy);

  int damagedPixels() const { return _damagedPixels; }  // in the last End
  const std::vector<SDL_Rect>& damage() const { return _damage; }  // drawn again in the last End
  int operations() const { return static_cast<int>(_ops.size()); }

 private:
  enum class Kind : uint8_t { Geometry, Fill, Copy };
  struct Op {
    Kind kind;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_Rect clip{};
    SDL_Rect shown{};  // what it may touch: its box within its clip
    uint64_t hash = 0;
    SDL_Texture* texture = nullptr;
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // Geometry
    SDL_Rect rect{};                                                       // Fill
    SDL_Color color{};                                                     // Fill colour, Copy mod
    SDL_FRect dst{};                                                       // Copy
  };
  void Add(Op op, SDL_Rect box);
  void Damage(SDL_Rect r);
  // The places of one operation, of the frame whose vertices and indices are given.
  void Damage(const Op& op, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices);
  void Replay(const Op& op, const SDL_Rect& area);
  // The first operation that shows in `area`: the last opaque fill covering it, else the first.
  size_t FirstShownIn(const SDL_Rect& area) const;

  SDL_Renderer* _renderer;
  bool _outputKeeps;
  bool _spans = false;  // SDL's software renderer: one-colour triangles filled as rows of pixels
  SDL_Texture* _canvas = nullptr;
  int _width = 0, _height = 0;
  bool _fresh = true;  // the kept picture holds nothing yet
  SDL_Rect _clip{};
  std::vector<Op> _ops, _previous;
  std::vector<SDL_Vertex> _vertices, _previousVertices;
  std::vector<int> _indices, _previousIndices;
  std::vector<int> _picked;  // scratch: the triangles of one operation that reach the damage
  std::vector<SDL_Rect> _rects;  // scratch for FillTriangles
  std::vector<SDL_Rect> _pieces;  // scratch: the pieces of one mesh
  std::vector<SDL_Rect> _damage;
  int _damagedPixels = 0;
};

}  // namespace engine
