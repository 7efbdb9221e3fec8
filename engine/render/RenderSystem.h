// Draws a World's renderers and UI labels each frame (the frame's last step) through its backend:
// a window, an off-screen picture or nothing at all.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextDrawer.h"

namespace engine {

// A frame: the bars in `barColor`, the main camera's viewport in its background colour, every
// enabled renderer in sortingOrder clipped to the viewport (SDL_RenderGeometry triangles), then
// the UI's labels over the whole screen. One per World, made on first use with a NullBackend
// (headless) until SetBackend gives it a window or a picture.
class RenderSystem : public WorldSystem {
 public:
  explicit RenderSystem(World& world);
  ~RenderSystem() override;

  static RenderSystem& Of(World& world) { return world.System<RenderSystem>(); }

  void SetBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend& backend() const { return *_backend; }
  Vec2 screenSize() const { return _backend->size(); }
  Camera* mainCamera() const;

  Color barColor = Color::Black();  // outside the camera's viewport
  bool drawLabels = true;           // Text components on UI rects
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  void Render() override;  // draws and presents one frame
  // Draws the current state without presenting it; nothing on a backend that draws nothing.
  void DrawFrame();
  // Draws the current state and saves it as a PNG; throws std::runtime_error (headless backend,
  // unwritable file).
  void Screenshot(const std::filesystem::path& file);

  struct FrameStats {
    int renderers = 0;
    int drawCalls = 0;
    int triangles = 0;
    int labels = 0;
  };
  const FrameStats& lastFrame() const { return _stats; }

  // Renderers and cameras list themselves while enabled.
  void Add(Renderer* renderer);
  void Remove(Renderer* renderer);
  void Add(Camera* camera);
  void Remove(Camera* camera);

 private:
  class Context;
  SDL_Texture* TextureFor(const Material& material);
  void DrawWorld(SDL_Renderer* renderer, Camera& camera, Vec2 screen);

  World& _world;
  std::unique_ptr<RenderBackend> _backend;
  struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };
  // Pattern textures of the current backend's renderer; released before the backend goes.
  std::map<std::string, std::unique_ptr<SDL_Texture, TextureDeleter>> _textures;
  std::unique_ptr<TextDrawer> _text;  // made on the first frame with labels; bound to the renderer
  std::vector<Renderer*> _renderers;  // in the order they were enabled
  std::vector<Camera*> _cameras;
  FrameStats _stats;
};

}  // namespace engine
