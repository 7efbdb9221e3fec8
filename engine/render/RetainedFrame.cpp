#include "engine/render/RetainedFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/render/Pixels.h"
#include "engine/render/TriangleSpans.h"
#include "engine/util/Fnv1a.h"

namespace engine {

namespace {

// The using line keeps the base overloads visible, which the ones declared here would otherwise
// hide.
struct Hasher : Fnv1a {
  using Fnv1a::Add;
  void Add(const SDL_Rect& r) {
    // Going through uint32_t stops a negative y from sign-extending over x: y = -1 fills only the
    // low 32 bits.
    Add(static_cast<uint64_t>(static_cast<uint32_t>(r.x)) << 32 | static_cast<uint32_t>(r.y));
    Add(static_cast<uint64_t>(static_cast<uint32_t>(r.w)) << 32 | static_cast<uint32_t>(r.h));
  }
  void Add(SDL_Color c) {
    uint32_t u;
    std::memcpy(&u, &c, sizeof u);
    Add(static_cast<uint64_t>(u));
  }
};

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{};
  if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
  return out;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{};
  SDL_UnionRect(&a, &b, &out);
  return out;
}

bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Whole pixels around a float box.
SDL_Rect Around(float x0, float y0, float x1, float y1) {
  if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) return {0, 0, 1 << 20, 1 << 20};
  int l = FloorPixel(x0) - 1, t = FloorPixel(y0) - 1;
  int r = CeilPixel(x1) + 1, b = CeilPixel(y1) + 1;
  return {l, t, r - l, b - t};
}

}  // namespace

RetainedFrame::RetainedFrame(SDL_Renderer* renderer, bool outputKeeps)
    : _renderer(renderer), _outputKeeps(outputKeeps) {
  SDL_RendererInfo info{};
  _spans = SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
}

// Must run while the renderer still exists, because destroying an SDL renderer frees its textures
// too.
RetainedFrame::~RetainedFrame() {
  if (_canvas) SDL_DestroyTexture(_canvas);
}

void RetainedFrame::Begin(int width, int height) {
  if (_outputKeeps) {
    if (width != _width || height != _height) _fresh = true;  // a new output: nothing kept in it yet
    _width = width, _height = height;
  } else if (!_canvas || width != _width || height != _height) {
    if (_canvas) SDL_DestroyTexture(_canvas);
    _canvas = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (_canvas) {
      SDL_SetTextureBlendMode(_canvas, SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(_canvas, SDL_ScaleModeNearest);
    }
    _width = width, _height = height;
    _fresh = true;
  }
  std::swap(_ops, _previous);
  std::swap(_vertices, _previousVertices);
  std::swap(_indices, _previousIndices);
  _ops.clear();
  _vertices.clear();
  _indices.clear();
  _clip = {0, 0, width, height};
}

void RetainedFrame::SetClip(const SDL_Rect* clip) {
  _clip = clip ? Intersect(*clip, {0, 0, _width, _height}) : SDL_Rect{0, 0, _width, _height};
}

// The caller has already hashed the content; kind, blend and clip are mixed in here, so a changed
// clip alone counts as a difference. A dropped operation shortens the list, which can make End
// repaint everything.
void RetainedFrame::Add(Op op, SDL_Rect box) {
  op.clip = _clip;
  op.shown = Intersect(box, _clip);
  if (Empty(op.shown)) return;  // nothing of it shows
  Hasher h;
  h.Add(op.hash);
  h.Add(static_cast<uint64_t>(op.kind) << 8 | static_cast<uint64_t>(op.blend));
  h.Add(op.clip);
  op.hash = h.h;
  _ops.push_back(op);
}

void RetainedFrame::Geometry(SDL_Texture* texture, uint64_t textureId, const SDL_Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  Op op{Kind::Geometry};
  op.texture = texture;
  op.firstVertex = static_cast<int>(_vertices.size());
  op.vertexCount = vertexCount;
  op.firstIndex = static_cast<int>(_indices.size());
  op.indexCount = indexCount;
  float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
  Hasher h;
  h.Add(textureId);
  for (int i = 0; i < vertexCount; ++i) {
    const SDL_Vertex& v = vertices[i];
    x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    h.Add(v.position.x);
    h.Add(v.position.y);
    h.Add(v.color);
    if (texture) {
      h.Add(v.tex_coord.x);
      h.Add(v.tex_coord.y);
    }
  }
  for (int i = 0; i < indexCount; ++i) h.Add(static_cast<uint64_t>(static_cast<uint32_t>(indices[i])));
  op.hash = h.h;
  // Copied, so the caller may reuse its buffers at once. Indices stay relative to the operation's
  // own first vertex, which is where Replay points SDL.
  _vertices.insert(_vertices.end(), vertices, vertices + vertexCount);
  _indices.insert(_indices.end(), indices, indices + indexCount);
  Add(op, Around(x0, y0, x1, y1));
}

void RetainedFrame::Fill(const SDL_Rect& rect, SDL_Color color, SDL_BlendMode blend) {
  Op op{Kind::Fill};
  op.rect = rect;
  op.color = color;
  op.blend = blend;
  Hasher h;
  h.Add(rect);
  h.Add(color);
  op.hash = h.h;
  Add(op, rect);
}

void RetainedFrame::Copy(SDL_Texture* texture, uint64_t textureId, const SDL_FRect& dst, SDL_Color mod) {
  if (!texture) return;
  Op op{Kind::Copy};
  op.texture = texture;
  op.dst = dst;
  op.color = mod;
  Hasher h;
  h.Add(textureId);
  h.Add(dst.x), h.Add(dst.y), h.Add(dst.w), h.Add(dst.h);
  h.Add(mod);
  op.hash = h.h;
  Add(op, Around(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h));
}

void RetainedFrame::Damage(SDL_Rect r) {
  r = Intersect(r, {0, 0, _width, _height});
  if (Empty(r)) return;
  // Kept disjoint, so no operation is replayed twice over the same pixel: a rectangle that meets
  // others takes them in. Past kMaxDamage it is joined to the one whose box round both grows least.
  for (;;) {
    for (size_t i = 0; i < _damage.size();) {
      if (SDL_HasIntersection(&_damage[i], &r)) {
        r = Union(r, _damage[i]);
        _damage.erase(_damage.begin() + static_cast<long>(i));
        i = 0;
      } else {
        ++i;
      }
    }
    if (static_cast<int>(_damage.size()) < kMaxDamage) break;
    size_t best = 0;
    int64_t bestGrowth = INT64_MAX;
    for (size_t i = 0; i < _damage.size(); ++i) {
      const SDL_Rect u = Union(r, _damage[i]);
      const int64_t growth = int64_t{u.w} * u.h - int64_t{_damage[i].w} * _damage[i].h;
      if (growth < bestGrowth) best = i, bestGrowth = growth;
    }
    r = Union(r, _damage[best]);
    _damage.erase(_damage.begin() + static_cast<long>(best));
  }
  _damage.push_back(r);
}

void RetainedFrame::Damage(const Op& op, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) {
  if (op.kind != Kind::Geometry) return Damage(op.shown);
  // A mesh of pieces far apart (confetti, sparkles) is damaged piece by piece, not as the box round
  // them all, which would take in whatever lies between. A piece: triangles in a row whose boxes meet.
  const SDL_Vertex* v = vertices.data() + op.firstVertex;
  const int* index = indices.data() + op.firstIndex;
  _pieces.clear();
  int64_t area = 0;
  const int64_t whole = int64_t{op.shown.w} * op.shown.h;
  for (int i = 0; i + 2 < op.indexCount; i += 3) {
    const SDL_FPoint &a = v[index[i]].position, &b = v[index[i + 1]].position, &c = v[index[i + 2]].position;
    const SDL_Rect box = Around(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
                                std::max({a.y, b.y, c.y}));
    if (!_pieces.empty() && SDL_HasIntersection(&_pieces.back(), &box)) {
      _pieces.back() = Union(_pieces.back(), box);
      continue;
    }
    if (!_pieces.empty()) area += int64_t{_pieces.back().w} * _pieces.back().h;
    if (static_cast<int>(_pieces.size()) == kMaxPieces || 2 * area > whole) return Damage(op.shown);
    _pieces.push_back(box);
  }
  if (!_pieces.empty()) area += int64_t{_pieces.back().w} * _pieces.back().h;
  if (2 * area > whole) return Damage(op.shown);
  for (const SDL_Rect& piece : _pieces) Damage(Intersect(piece, op.shown));
}

void RetainedFrame::Replay(const Op& op, const SDL_Rect& area) {
  SDL_Rect clip = Intersect(op.clip, area);
  if (Empty(clip) || !SDL_HasIntersection(&clip, &op.shown)) return;
  SDL_RenderSetClipRect(_renderer, &clip);
  switch (op.kind) {
    case Kind::Geometry: {
      const SDL_Vertex* v = _vertices.data() + op.firstVertex;
      const int* indices = _indices.data() + op.firstIndex;
      // Only the triangles that reach the clip: SDL's software renderer pays for every triangle
      // handed to it, however little of it shows.
      const bool cut = !Inside(op.shown, clip);
      auto reaches = [&](int i) {
        const SDL_FPoint &a = v[indices[i]].position, &b = v[indices[i + 1]].position, &c = v[indices[i + 2]].position;
        SDL_Rect box = Around(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
                              std::max({a.y, b.y, c.y}));
        return SDL_HasIntersection(&box, &clip) == SDL_TRUE;
      };
      if (op.texture) {  // drawn with the texture's own blending
        _picked.clear();
        for (int i = 0; i + 2 < op.indexCount; i += 3)
          if (!cut || reaches(i)) _picked.insert(_picked.end(), indices + i, indices + i + 3);
        if (!_picked.empty())
          SDL_RenderGeometry(_renderer, op.texture, v, op.vertexCount, _picked.data(), static_cast<int>(_picked.size()));
        break;
      }
      if (_spans) {
        FillTriangles(_renderer, v, op.vertexCount, indices, op.indexCount, clip, _rects);
        break;
      }
      // Untextured triangles blend, except the opaque ones: those cover what is under them whole, so
      // written straight they look the same and spare SDL's software renderer a scratch picture
      // per triangle. Runs of each kind, in order, so overlaps within the mesh stay as they were.
      bool runOpaque = false;
      auto flush = [&] {
        if (_picked.empty()) return;
        SDL_SetRenderDrawBlendMode(_renderer, runOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(_renderer, nullptr, v, op.vertexCount, _picked.data(), static_cast<int>(_picked.size()));
        _picked.clear();
      };
      _picked.clear();
      for (int i = 0; i + 2 < op.indexCount; i += 3) {
        if (cut && !reaches(i)) continue;
        const bool opaque = v[indices[i]].color.a == 255 && v[indices[i + 1]].color.a == 255 &&
                            v[indices[i + 2]].color.a == 255;
        if (opaque != runOpaque) flush();
        runOpaque = opaque;
        _picked.insert(_picked.end(), indices + i, indices + i + 3);
      }
      flush();
      break;
    }
    case Kind::Fill:
      SDL_SetRenderDrawBlendMode(_renderer, op.blend);
      SDL_SetRenderDrawColor(_renderer, op.color.r, op.color.g, op.color.b, op.color.a);
      SDL_RenderFillRect(_renderer, &op.rect);
      break;
    case Kind::Copy:
      SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
      SDL_SetTextureAlphaMod(op.texture, op.color.a);
      SDL_RenderCopyF(_renderer, op.texture, nullptr, &op.dst);
      break;
  }
}

size_t RetainedFrame::FirstShownIn(const SDL_Rect& area) const {
  // The last opaque fill over the whole area (the end screen's backdrop over the level) decides
  // every pixel there by itself: what came before it need not be drawn again.
  for (size_t k = _ops.size(); k-- > 0;) {
    const Op& op = _ops[k];
    if (op.kind == Kind::Fill && (op.color.a == 255 || op.blend == SDL_BLENDMODE_NONE) &&
        (op.blend == SDL_BLENDMODE_NONE || op.blend == SDL_BLENDMODE_BLEND) && Inside(area, op.shown))
      return k;
  }
  return 0;
}

bool RetainedFrame::End(bool alwaysCopy) {
  _damage.clear();
  const SDL_Rect whole{0, 0, _width, _height};
  const bool kept = _outputKeeps || _canvas;
  auto same = [](const Op& a, const Op& b) { return a.hash == b.hash && SameRect(a.shown, b.shown); };
  if (_fresh || !kept) {
    _damage.push_back(whole);
  } else {
    // The two lists matched in order, op for equal op, looking a little ahead in each for the next
    // match where operations came or went (a bubble shown, a coin gone); what is left unmatched in
    // either frame is damaged. Since the matches keep their order, a pixel outside the damage is
    // touched by the same operations in the same order in both frames.
    constexpr size_t kLookAhead = 48;
    const size_t n = _ops.size(), m = _previous.size();
    size_t i = 0, j = 0;
    while (i < n && j < m) {
      if (same(_ops[i], _previous[j])) {
        ++i, ++j;
        continue;
      }
      size_t inOld = 0, inNew = 0;  // how far ahead the other list has a match; 0: none within reach
      for (size_t k = 1; k <= kLookAhead && inOld == 0 && j + k < m; ++k)
        if (same(_ops[i], _previous[j + k])) inOld = k;
      for (size_t k = 1; k <= kLookAhead && inNew == 0 && i + k < n; ++k)
        if (same(_ops[i + k], _previous[j])) inNew = k;
      if (inOld != 0 && (inNew == 0 || inOld <= inNew)) {  // old operations gone
        for (size_t k = 0; k < inOld; ++k) Damage(_previous[j + k], _previousVertices, _previousIndices);
        j += inOld;
      } else if (inNew != 0) {  // new operations came
        for (size_t k = 0; k < inNew; ++k) Damage(_ops[i + k], _vertices, _indices);
        i += inNew;
      } else {  // changed in place
        Damage(_ops[i++], _vertices, _indices);
        Damage(_previous[j++], _previousVertices, _previousIndices);
      }
    }
    for (; i < n; ++i) Damage(_ops[i], _vertices, _indices);
    for (; j < m; ++j) Damage(_previous[j], _previousVertices, _previousIndices);
  }
  _damagedPixels = 0;
  for (const SDL_Rect& d : _damage) _damagedPixels += d.w * d.h;
  const bool changed = !_damage.empty();
  if (_outputKeeps) {
    for (const SDL_Rect& d : _damage)
      for (size_t k = FirstShownIn(d); k < _ops.size(); ++k) Replay(_ops[k], d);
    SDL_RenderSetClipRect(_renderer, nullptr);
    _fresh = false;
    return changed;
  }
  if (!_canvas) {  // no picture to keep: draw everything straight to the output
    for (const Op& op : _ops) Replay(op, whole);
    SDL_RenderSetClipRect(_renderer, nullptr);
    return true;
  }
  if (changed) {
    SDL_SetRenderTarget(_renderer, _canvas);
    for (const SDL_Rect& d : _damage)
      for (size_t k = FirstShownIn(d); k < _ops.size(); ++k) Replay(_ops[k], d);
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderTarget(_renderer, nullptr);
    _fresh = false;
  }
  if (changed || alwaysCopy) {
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_RenderCopy(_renderer, _canvas, nullptr, nullptr);
  }
  return changed;
}

}  // namespace engine
