// Draws a World's renderers and UI canvases each frame (the frame's last step) through its backend:
// a window, an off-screen picture or nothing at all.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshPictureCache.h"
#include "engine/render/RetainedFrame.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextDrawer.h"

namespace engine {

class RectTransform;

// A frame: the bars in `barColor`, the main camera's viewport in its background colour, then the
// draw items in ascending sortingOrder (SDL_RenderGeometry triangles):
//   - every enabled world renderer, clipped to the viewport (none without a camera);
//   - every UI canvas (topmost RectTransform): an overlay canvas over the whole window, a
//     world-space one clipped like the world. Inside a canvas, objects in hierarchy order (parents
//     before children); every active, enabled Graphic on an object with an enabled RectTransform
//     draws itself into its rect, with the alpha of its canvas groups (a subtree at alpha 0 is
//     skipped) and the state colour of the button or toggle that shows itself through it; below
//     a RectMask2D everything is clipped to the mask's rect (nested masks intersect).
// Equal orders: world renderers first (in the order they were enabled), then canvases in scene
// order. One per World, made on first use with a NullBackend (headless) until SetBackend gives it
// a window or a picture.
// The frame is recorded, then drawn only where it differs from the previous one (RetainedFrame);
// a frame that changed nothing is not presented again. On SDL's software renderer, meshes that stay
// the same are drawn from pictures of themselves (MeshPictureCache); one-colour rectangles are
// filled as rectangles everywhere.
// The screen's size is looked at once a frame, before it is drawn (also headless): when it changed
// (a window resized by its player, a browser page, a journey's resize), screenResized is raised, so
// whatever lays itself out by the screen's shape does so again, and the whole frame is drawn anew.
class RenderSystem : public WorldSystem {
 public:
  explicit RenderSystem(World& world);
  ~RenderSystem() override;

  static RenderSystem& Of(World& world) { return world.System<RenderSystem>(); }

  void SetBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend& backend() const { return *_backend; }
  Vec2 screenSize() const { return _backend->size(); }
  Camera* mainCamera() const;

  // Raised with the new size (pixels) when the screen's size changed since the last frame, before
  // that frame is drawn; and around a screenshot drawn at another size, for it and back.
  Event<Vec2> screenResized;

  Color barColor = Color::Black();  // outside the camera's viewport
  bool drawUI = true;               // UI canvases
  // Meshes that stay the same from frame to frame are drawn from pictures (MeshPictureCache), at
  // most this many screens' worth of them.
  bool stillPictures = true;
  static constexpr float kPictureScreens = 2.5f;
  // The labels' font; a relative path is inside the World's data folder, where the game ships its
  // own (DejaVu Sans, licence beside it), so labels look the same on every machine.
  std::string fontPath = "fonts/DejaVuSans.ttf";

  // The labels' font renderer on the current backend, made on first use; null when nothing is drawn.
  TextDrawer* textDrawer();

  void Render() override;  // draws and presents one frame
  // Draws the current state without presenting it; nothing on a backend that draws nothing.
  void DrawFrame();
  // Draws the current state and saves it as a PNG; throws std::runtime_error (headless backend,
  // unwritable file).
  void Screenshot(const std::filesystem::path& file);
  // The same at another size, drawn in an off-screen picture of its own; the backend stays as it is.
  void Screenshot(const std::filesystem::path& file, Vec2 size);

  struct FrameStats {
    int renderers = 0;  // world renderers drawn
    int canvases = 0;   // UI canvases drawn
    int graphics = 0;   // UI graphics asked to draw (labels among them)
    int drawCalls = 0;
    int triangles = 0;  // handed over, however they were drawn
    int rects = 0;      // meshes filled as rectangles
    int pictures = 0;   // meshes drawn from their still picture
    int picturesMade = 0;  // of them, rasterised this frame
    int damagedPixels = 0;  // drawn again because something there changed (RetainedFrame)
  };
  const FrameStats& lastFrame() const { return _stats; }

  // Renderers and cameras list themselves while enabled.
  void Add(Renderer* renderer);
  void Remove(Renderer* renderer);
  void Add(Camera* camera);
  void Remove(Camera* camera);

 private:
  class WorldContext;
  class CanvasContext;
  SDL_Texture* TextureFor(const Material& material);
  // Hands `mesh` to SDL, every vertex at offset + position × scale (screen pixels, origin bottom
  // left) and its colour multiplied by `tint`.
  void SubmitMesh(const Mesh& mesh, const Material* material, Vec2 offset, float scale, Color tint);
  void DrawCanvas(RectTransform& canvas, Vec2 screen);
  // Records the frame and draws what changed; false when nothing did (then the output is only
  // brought up to date when `alwaysCopy`).
  bool Draw(bool alwaysCopy);
  // Fills `mesh` (its SDL vertices in _vertices) as a rectangle when it is one; false otherwise.
  bool FillAsRect(const Mesh& mesh);
  // Raises screenResized when the backend's size is not the one the screen was last laid out for,
  // and drops what was kept of the last frame, so the next is drawn whole.
  void NoticeScreenSize();
  void DropKeptFrame();

  World& _world;
  std::unique_ptr<RenderBackend> _backend;
  struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };
  // Pattern textures of the current backend's renderer; released before the backend goes.
  std::map<std::string, std::unique_ptr<SDL_Texture, TextureDeleter>> _textures;
  std::unique_ptr<TextDrawer> _text;  // made on first use; bound to the renderer
  std::unique_ptr<MeshPictureCache> _pictures;  // likewise
  std::unique_ptr<RetainedFrame> _frame;          // likewise
  bool _recording = false;                        // inside Draw: drawing goes to _frame
  static constexpr int kShowAtLeastEvery = 30;    // frames
  int _unshownFrames = 0;
  std::vector<SDL_Vertex> _vertices;  // scratch for SubmitMesh
  SDL_Rect _viewportClip{};           // the camera's viewport this frame, whole pixels, SDL's top-down
  std::vector<Renderer*> _renderers;  // in the order they were enabled
  std::vector<Camera*> _cameras;
  FrameStats _stats;
  bool _presented = false;  // a frame has been shown
  Vec2 _laidOutFor;          // the screen size (pixels) of the last frame; zero before the first
  bool _showWhole = false;   // the next frame presents the whole output, not only what changed
};

}  // namespace engine
