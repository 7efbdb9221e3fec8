// The frame: bars, viewport, then world renderers and UI canvases interleaved by sortingOrder;
// world meshes and screen-pixel UI meshes mapped to SDL vertices; UI masks as SDL clip rects.
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/render/NullBackend.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/Png.h"
#include "engine/time/RunStats.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {
SDL_Color ToSdl(Color c) {
  return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

float OwnGroupsAlpha(const GameObject& o) {
  float a = 1;
  for (auto& c : o.components())
    if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled())
      a *= std::clamp(g->alpha, 0.0f, 1.0f);
  return a;
}

// A screen rect (pixels, origin bottom left) in SDL's top-down whole pixels; edges round to the
// nearest pixel so a mask neither bleeds nor bites half a pixel. A negative size stays negative.
SDL_Rect ToSdlRect(Rect r, float screenHeight) {
  int x0 = static_cast<int>(std::lround(r.x)), x1 = static_cast<int>(std::lround(r.x + r.width));
  int y0 = static_cast<int>(std::lround(screenHeight - (r.y + r.height)));
  int y1 = static_cast<int>(std::lround(screenHeight - r.y));
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// World meshes through one camera.
class RenderSystem::WorldContext : public RenderContext {
 public:
  WorldContext(RenderSystem& system, const Camera& camera, Vec2 screen) : _system(system) {
    Rect vp = camera.pixelRect(screen);
    _ppu = camera.pixelsPerUnit(screen);
    _origin = vp.center() - camera.transform().position() * _ppu;
  }

  float pixelsPerUnit() const override { return _ppu; }
  void Submit(const Mesh& mesh, const Material* material) override {
    _system.SubmitMesh(mesh, material, _origin, _ppu, Color::White());
  }

 private:
  RenderSystem& _system;
  float _ppu = 0;
  Vec2 _origin;  // screen position of the world origin
};

// One graphic at a time: its rect, scale, alpha and state tint.
class RenderSystem::CanvasContext : public UIDrawContext {
 public:
  explicit CanvasContext(RenderSystem& system) : _system(system) {}

  void Set(Rect rect, float scale, float alpha, Color tint) {
    _rect = rect;
    _scale = scale;
    _alpha = alpha;
    _tint = tint;
  }
  Rect rect() const override { return _rect; }
  float scale() const override { return _scale; }
  float alpha() const override { return _alpha; }
  Color tint() const override { return _tint; }
  void Submit(const Mesh& mesh, const Material* material) override {
    _system.SubmitMesh(mesh, material, {0, 0}, 1, _tint);
  }
  TextDrawer* textDrawer() override { return _system.textDrawer(); }

 private:
  RenderSystem& _system;
  Rect _rect;
  float _scale = 1, _alpha = 1;
  Color _tint;
};

RenderSystem::RenderSystem(World& world) : _world(world), _backend(std::make_unique<NullBackend>()) {}

RenderSystem::~RenderSystem() {
  _frame.reset();
  _pictures.reset();
  _text.reset();
  _textures.clear();
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
  _frame.reset();
  _pictures.reset();
  _text.reset();
  _textures.clear();
  _backend = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

TextDrawer* RenderSystem::textDrawer() {
  SDL_Renderer* r = _backend->renderer();
  if (!r) return nullptr;
  if (!_text) {
    std::filesystem::path font = fontPath;
    if (font.is_relative()) font = _world.assets().dataDir() / font;
    _text = std::make_unique<TextDrawer>(r, font.string());
    _text->SetCopySink([this, r](SDL_Texture* texture, uint64_t id, const SDL_FRect& dst, SDL_Color mod) {
      if (_recording) {
        _frame->Copy(texture, id, dst, mod);
        return;
      }
      SDL_SetTextureColorMod(texture, mod.r, mod.g, mod.b);
      SDL_SetTextureAlphaMod(texture, mod.a);
      SDL_RenderCopyF(r, texture, nullptr, &dst);
    });
  }
  return _text.get();
}

Camera* RenderSystem::mainCamera() const {
  Camera* first = nullptr;
  for (Camera* c : _cameras) {
    if (!c->isActiveAndEnabled() || c->IsDestroying()) continue;
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

void RenderSystem::Add(Renderer* renderer) {
  if (std::find(_renderers.begin(), _renderers.end(), renderer) == _renderers.end())
    _renderers.push_back(renderer);
}
void RenderSystem::Remove(Renderer* renderer) { std::erase(_renderers, renderer); }
void RenderSystem::Add(Camera* camera) {
  if (std::find(_cameras.begin(), _cameras.end(), camera) == _cameras.end()) _cameras.push_back(camera);
}
void RenderSystem::Remove(Camera* camera) { std::erase(_cameras, camera); }

SDL_Texture* RenderSystem::TextureFor(const Material& material) {
  std::string key = material.TextureKey();
  if (auto it = _textures.find(key); it != _textures.end()) return it->second.get();
  SDL_Texture* texture =
      SDL_CreateTexture(_backend->renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                        Material::kTextureWidth, Material::kTextureHeight);
  if (texture) {
    std::vector<uint8_t> pixels = material.TexturePixels();
    SDL_UpdateTexture(texture, nullptr, pixels.data(), Material::kTextureWidth * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  // A texture that cannot be made is remembered as missing: the strip then draws in its vertex colours.
  _textures[key].reset(texture);
  return texture;
}

void RenderSystem::SubmitMesh(const Mesh& mesh, const Material* material, Vec2 offset, float scale,
                              Color tint) {
  if (mesh.indices.empty() || !_recording) return;
  SDL_Texture* texture = material && material->textured() ? TextureFor(*material) : nullptr;
  // Texture coordinates land on texel centres, so a repeat never samples its neighbour's edge.
  const float insetU = 0.5f / Material::kTextureWidth, insetV = 0.5f / Material::kTextureHeight;
  const Vec2 screen = _backend->size();
  const float width = screen.x, height = screen.y;
  const bool tinted = !(tint == Color::White());
  _vertices.resize(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const MeshVertex& v = mesh.vertices[i];
    Vec2 s = offset + v.position * scale;
    _vertices[i].position = {s.x, height - s.y};
    _vertices[i].color = ToSdl(tinted ? v.color * tint : v.color);
    _vertices[i].tex_coord = {insetU + std::clamp(v.uv.x, 0.0f, 1.0f) * (1 - 2 * insetU),
                              insetV + std::clamp(v.uv.y, 0.0f, 1.0f) * (1 - 2 * insetV)};
  }
  ++_stats.drawCalls;
  _stats.triangles += mesh.triangleCount();
  if (!texture) {
    if (FillAsRect(mesh)) return;
    SDL_Rect place{};
    uint64_t id = 0;
    if (_pictures)
      if (SDL_Texture* picture = _pictures->Find(_vertices.data(), static_cast<int>(_vertices.size()),
                                                 mesh.indices.data(), static_cast<int>(mesh.indices.size()),
                                                 static_cast<int>(std::lround(width)),
                                                 static_cast<int>(std::lround(height)), place, id)) {
        SDL_FRect dst{static_cast<float>(place.x), static_cast<float>(place.y), static_cast<float>(place.w),
                      static_cast<float>(place.h)};
        _frame->Copy(picture, id, dst, {255, 255, 255, 255});
        ++_stats.pictures;
        return;
      }
  }
  _frame->Geometry(texture, reinterpret_cast<uintptr_t>(texture), _vertices.data(),
                   static_cast<int>(_vertices.size()), mesh.indices.data(), static_cast<int>(mesh.indices.size()));
}

bool RenderSystem::FillAsRect(const Mesh& mesh) {
  // Two triangles over four corners of one colour, edges along the axes: a dim, a bar, a plain
  // image. SDL fills those far faster than it rasterises them; the whole pixels covered are the
  // ones whose centres lie inside, as for the triangles.
  if (mesh.vertices.size() != 4 || mesh.indices.size() != 6) return false;
  const SDL_Vertex* v = _vertices.data();
  for (int i = 1; i < 4; ++i)
    if (std::memcmp(&v[i].color, &v[0].color, sizeof v[0].color) != 0) return false;
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
  }
  for (int i = 0; i < 4; ++i)
    if ((v[i].position.x != x0 && v[i].position.x != x1) || (v[i].position.y != y0 && v[i].position.y != y1))
      return false;
  // The two triangles must cover the rectangle: they share a diagonal, so together they use all four corners.
  bool used[4] = {};
  for (int i : mesh.indices) {
    if (i < 0 || i > 3) return false;
    used[i] = true;
  }
  if (!(used[0] && used[1] && used[2] && used[3])) return false;
  if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1))) return false;
  auto first = [](float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); };
  SDL_Rect rect{first(x0), first(y0), first(x1) - first(x0), first(y1) - first(y0)};
  if (rect.w <= 0 || rect.h <= 0) return true;
  _frame->Fill(rect, v[0].color, SDL_BLENDMODE_BLEND);
  ++_stats.rects;
  return true;
}

void RenderSystem::DrawFrame() { Draw(true); }

bool RenderSystem::Draw(bool alwaysCopy) {
  _stats = {};
  SDL_Renderer* r = _backend->renderer();
  if (!r) return false;
  if (_text) _text->BeginFrame();  // lets the label cache drop pictures no frame shows any more
  Vec2 screen = _backend->size();
  const int width = static_cast<int>(std::lround(screen.x)), height = static_cast<int>(std::lround(screen.y));
  if (!_frame) _frame = std::make_unique<RetainedFrame>(r, _backend->keepsPicture());
  SDL_RendererInfo info{};
  // Copying pictures pays off where triangles are rasterised by SDL itself; an OpenGL renderer
  // (even Mesa's llvmpipe) fills flat triangles faster than it samples a texture.
  if (!_pictures && stillPictures && SDL_GetRendererInfo(r, &info) == 0 && info.name &&
      std::strcmp(info.name, "software") == 0)
    _pictures = std::make_unique<MeshPictureCache>(r, static_cast<size_t>(screen.x * screen.y * 4 * kPictureScreens));
  if (_pictures) _pictures->BeginFrame();
  _frame->Begin(width, height);
  _recording = true;
  _frame->Fill({0, 0, width, height}, ToSdl(barColor), SDL_BLENDMODE_NONE);

  Camera* camera = mainCamera();
  if (camera) {
    // The viewport in SDL's top-down pixels, widened to whole pixels so no seam of bar shows.
    Rect vp = camera->pixelRect(screen);
    float top = screen.y - (vp.y + vp.height);
    int x0 = static_cast<int>(std::floor(vp.x)), y0 = static_cast<int>(std::floor(top));
    int x1 = static_cast<int>(std::ceil(vp.x + vp.width)), y1 = static_cast<int>(std::ceil(top + vp.height));
    _viewportClip = {x0, y0, x1 - x0, y1 - y0};
    _frame->Fill(_viewportClip, ToSdl(camera->backgroundColor), SDL_BLENDMODE_NONE);
  }

  // The draw items: world renderers (kind 0) and canvases (kind 1), by order, world first on ties.
  struct Item {
    int order;
    int kind;
    Renderer* renderer;
    RectTransform* canvas;
  };
  std::vector<Item> items;
  items.reserve(_renderers.size() + 4);
  if (camera)
    for (Renderer* rd : _renderers)
      if (rd->isActiveAndEnabled() && !rd->IsDestroying())
        items.push_back({rd->sortingOrder, 0, rd, nullptr});
  if (drawUI) {
    for (RectTransform* c : RectTransform::CanvasesOf(_world))
      if (c->renderMode == RenderMode::ScreenSpaceOverlay || camera)
        items.push_back({c->sortingOrder, 1, nullptr, c});
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.order != b.order ? a.order < b.order : a.kind < b.kind;
  });

  std::optional<WorldContext> worldContext;
  if (camera) worldContext.emplace(*this, *camera, screen);
  for (const Item& item : items) {
    if (item.renderer) {
      _frame->SetClip(&_viewportClip);
      ++_stats.renderers;
      CallGuarded(_world, "Draw", item.renderer, [&] { item.renderer->Draw(*worldContext); });
    } else {
      ++_stats.canvases;
      DrawCanvas(*item.canvas, screen);
    }
  }
  _recording = false;
  if (_pictures) _stats.picturesMade = _pictures->picturesMade();
  const bool changed = _frame->End(alwaysCopy);
  _stats.damagedPixels = _frame->damagedPixels();
  return changed;
}

void RenderSystem::DrawCanvas(RectTransform& canvas, Vec2 screen) {
  GameObject& root = *canvas.gameObject();
  // State colours of the controls on this canvas, by the graphic that shows them.
  std::map<const Graphic*, Color> tints;
  for (Selectable* s : root.GetComponentsInChildren<Selectable>())
    if (s->enabled())
      if (const Graphic* g = s->stateGraphic()) {
        auto [it, fresh] = tints.try_emplace(g, s->stateColor());
        if (!fresh) it->second = it->second * s->stateColor();
      }

  // The clip: the whole window for an overlay canvas, the camera's view for a world-space one,
  // narrowed by every mask on the way down and widened again on the way back up.
  SDL_Rect clip = canvas.renderMode == RenderMode::WorldSpace
                      ? _viewportClip
                      : SDL_Rect{0, 0, static_cast<int>(screen.x), static_cast<int>(screen.y)};
  _frame->SetClip(&clip);

  CanvasContext context(*this);
  auto walk = [&](auto& self, GameObject& o, float alpha, const SDL_Rect& outer) -> void {
    if (!o.activeSelf() || o.IsDestroying()) return;
    alpha *= OwnGroupsAlpha(o);
    if (alpha <= 0) return;  // nothing below shows
    SDL_Rect inner = outer;
    const RectTransform* mask = RectMask2D::ClipRectOf(o);
    if (mask) {
      SDL_Rect own = ToSdlRect(mask->screenRect(screen), screen.y);
      if (!SDL_IntersectRect(&outer, &own, &inner)) return;  // nothing below shows
      _frame->SetClip(&inner);
    }
    auto* rect = o.GetComponent<RectTransform>();
    if (rect && rect->enabled()) {
      bool placed = false;
      for (auto& c : o.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled() || g->IsDestroying()) continue;
        if (!placed) {
          context.Set(rect->screenRect(screen), rect->pixelScale(screen), alpha, Color::White());
          placed = true;
        }
        auto tint = tints.find(g);
        context.Set(context.rect(), context.scale(), alpha,
                    tint == tints.end() ? Color::White() : tint->second);
        ++_stats.graphics;
        CallGuarded(_world, "DrawUI", g, [&] { g->DrawUI(context); });
      }
    }
    for (auto& child : o.children()) self(self, *child, alpha, inner);
    if (mask) _frame->SetClip(&outer);
  };
  float above = root.parent() ? CanvasGroup::AlphaOf(*root.parent()) : 1;
  walk(walk, root, above, clip);
}

void RenderSystem::NoticeScreenSize() {
  const Vec2 now = _backend->size();
  if (now == _laidOutFor || now.x <= 0 || now.y <= 0) return;  // the same, or minimised: nothing to lay out
  const bool first = _laidOutFor == Vec2{};
  _laidOutFor = now;
  if (first) return;  // the scene laid itself out for this size when it was made
  DropKeptFrame();
  _showWhole = true;
  screenResized.Raise(now);
}

void RenderSystem::DropKeptFrame() {
  // Both hold pixels placed for the old size: the kept frame and the still meshes' pictures.
  _frame.reset();
  _pictures.reset();
}

void RenderSystem::Render() {
  NoticeScreenSize();
  if (!_backend->renderer()) return;
  // An unchanged frame is not shown again, except now and then (a window uncovered needs it), and
  // a frame at a new size is shown whole.
  const bool refresh = _unshownFrames >= kShowAtLeastEvery || _showWhole;
  _showWhole = false;
  const bool changed = Draw(refresh);
  if (!changed && !refresh) {
    ++_unshownFrames;
    return;
  }
  _unshownFrames = 0;
  if (_backend->keepsPicture() && changed && !refresh && !_frame->damage().empty()) {
    _backend->PresentChanged(_frame->damage().data(), static_cast<int>(_frame->damage().size()));
  } else {
    _backend->Present();
  }
  if (!_presented) RunStats::Mark("first frame");
  _presented = true;
}

void RenderSystem::Screenshot(const std::filesystem::path& file) {
  if (!_backend->renderer())
    throw std::runtime_error("cannot take a screenshot: nothing is drawn in headless mode");
  DrawFrame();
  SavePng(file, _backend->ReadPixels());
}

void RenderSystem::Screenshot(const std::filesystem::path& file, Vec2 size) {
  if (_backend->renderer() && size == _backend->size()) return Screenshot(file);
  // Laid out for the picture's size, and back for the screen's afterwards.
  const Vec2 screen = _backend->size();
  const bool otherSize = !(size == screen);
  if (otherSize) screenResized.Raise(size);
  // Textures and label pictures belong to a renderer: drop them on the way in and on the way out.
  std::unique_ptr<RenderBackend> kept = std::move(_backend);
  _frame.reset();
  _pictures.reset();
  _text.reset();
  _textures.clear();
  auto restore = [&] {
    _frame.reset();
    _pictures.reset();
    _text.reset();
    _textures.clear();
    _backend = std::move(kept);
    if (otherSize) screenResized.Raise(screen);
  };
  try {
    _backend = std::make_unique<OffscreenBackend>(static_cast<int>(size.x), static_cast<int>(size.y));
    Screenshot(file);
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

}  // namespace engine
