// The frame: bars, viewport, renderers in order, labels; world meshes mapped to SDL vertices.
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/render/NullBackend.h"
#include "engine/render/Png.h"

namespace engine {

namespace {
SDL_Color ToSdl(Color c) {
  return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}
}  // namespace

// Maps world meshes onto the screen for one camera and hands them to SDL.
class RenderSystem::Context : public RenderContext {
 public:
  Context(RenderSystem& system, SDL_Renderer* renderer, const Camera& camera, Vec2 screen)
      : _system(system), _renderer(renderer), _screenHeight(screen.y) {
    Rect vp = camera.pixelRect(screen);
    _ppu = camera.pixelsPerUnit(screen);
    _origin = vp.center() - camera.transform().position() * _ppu;
  }

  float pixelsPerUnit() const override { return _ppu; }

  void Submit(const Mesh& mesh, const Material* material) override {
    if (mesh.indices.empty()) return;
    SDL_Texture* texture = material && material->textured() ? _system.TextureFor(*material) : nullptr;
    // Texture coordinates land on texel centres, so a repeat never samples its neighbour's edge.
    const float insetU = 0.5f / Material::kTextureWidth, insetV = 0.5f / Material::kTextureHeight;
    _vertices.resize(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      const MeshVertex& v = mesh.vertices[i];
      Vec2 s = _origin + v.position * _ppu;
      _vertices[i].position = {s.x, _screenHeight - s.y};
      _vertices[i].color = ToSdl(v.color);
      _vertices[i].tex_coord = {insetU + std::clamp(v.uv.x, 0.0f, 1.0f) * (1 - 2 * insetU),
                                insetV + std::clamp(v.uv.y, 0.0f, 1.0f) * (1 - 2 * insetV)};
    }
    SDL_RenderGeometry(_renderer, texture, _vertices.data(), static_cast<int>(_vertices.size()),
                       mesh.indices.data(), static_cast<int>(mesh.indices.size()));
    ++_system._stats.drawCalls;
    _system._stats.triangles += mesh.triangleCount();
  }

 private:
  RenderSystem& _system;
  SDL_Renderer* _renderer;
  float _screenHeight;
  float _ppu = 0;
  Vec2 _origin;  // screen position of the world origin
  std::vector<SDL_Vertex> _vertices;
};

RenderSystem::RenderSystem(World& world) : _world(world), _backend(std::make_unique<NullBackend>()) {}

RenderSystem::~RenderSystem() {
  _text.reset();
  _textures.clear();
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
  _text.reset();
  _textures.clear();
  _backend = backend ? std::move(backend) : std::make_unique<NullBackend>();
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

void RenderSystem::DrawFrame() {
  _stats = {};
  SDL_Renderer* r = _backend->renderer();
  if (!r) return;
  Vec2 screen = _backend->size();
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_Color bar = ToSdl(barColor);
  SDL_SetRenderDrawColor(r, bar.r, bar.g, bar.b, bar.a);
  SDL_RenderClear(r);
  Camera* camera = mainCamera();
  if (camera) DrawWorld(r, *camera, screen);
  if (drawLabels) {
    if (!_text) _text = std::make_unique<TextDrawer>(r, fontPath);
    _stats.labels = _text->DrawLabels(_world, screen);
  }
}

void RenderSystem::DrawWorld(SDL_Renderer* r, Camera& camera, Vec2 screen) {
  // The viewport in SDL's top-down pixels, widened to whole pixels so no seam of bar shows.
  Rect vp = camera.pixelRect(screen);
  float top = screen.y - (vp.y + vp.height);
  int x0 = static_cast<int>(std::floor(vp.x)), y0 = static_cast<int>(std::floor(top));
  int x1 = static_cast<int>(std::ceil(vp.x + vp.width)), y1 = static_cast<int>(std::ceil(top + vp.height));
  SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
  SDL_Color bg = ToSdl(camera.backgroundColor);
  SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, bg.a);
  SDL_RenderFillRect(r, &clip);
  SDL_RenderSetClipRect(r, &clip);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);

  std::vector<Renderer*> order;
  order.reserve(_renderers.size());
  for (Renderer* rd : _renderers)
    if (rd->isActiveAndEnabled()) order.push_back(rd);
  std::stable_sort(order.begin(), order.end(),
                   [](const Renderer* a, const Renderer* b) { return a->sortingOrder < b->sortingOrder; });
  Context context(*this, r, camera, screen);
  for (Renderer* rd : order) {
    ++_stats.renderers;
    CallGuarded(_world, "Draw", rd, [&] { rd->Draw(context); });
  }
  SDL_RenderSetClipRect(r, nullptr);
}

void RenderSystem::Render() {
  if (!_backend->renderer()) return;
  DrawFrame();
  _backend->Present();
}

void RenderSystem::Screenshot(const std::filesystem::path& file) {
  if (!_backend->renderer())
    throw std::runtime_error("cannot take a screenshot: nothing is drawn in headless mode");
  DrawFrame();
  SavePng(file, _backend->ReadPixels());
}

}  // namespace engine
