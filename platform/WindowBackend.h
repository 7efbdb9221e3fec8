// Frames shown in a resizable desktop (or phone) window through an SDL renderer: hardware
// accelerated with vertical sync when the platform offers it, SDL's software renderer otherwise
// (also where OpenGL would only be a software rasteriser, and when SDL_RENDER_DRIVER asks for it).
// The software renderer draws into the window's own picture, which keeps its pixels, so a frame
// sends only the rectangles that changed to the screen.
#pragma once

#include <string>

#include "engine/render/RenderBackend.h"

namespace engine {

class WindowBackend : public RenderBackend {
 public:
  // Opens the window; throws std::runtime_error when there is no display. SDL's invisible drivers
  // ("offscreen", "dummy") count as a display only when SDL_VIDEODRIVER names them.
  explicit WindowBackend(const std::string& title = "Lasso", int width = 540, int height = 960);
  ~WindowBackend() override;
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  Vec2 size() const override;  // drawable pixels (more than the window's size on high-density screens)
  SDL_Renderer* renderer() const override { return _renderer; }
  // Shows the frame, first applying the device settings of engine::Application when they changed:
  // vertical sync (vSyncCount 0 off, otherwise on) and whether the screen may sleep.
  void Present() override;
  bool keepsPicture() const override { return _inSurface; }
  void PresentChanged(const SDL_Rect* rects, int count) override;
  SDL_Window* window() const { return _window; }

 private:
  void ApplyDeviceSettings();

  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  bool _inSurface = false;    // SDL's software renderer on the window's picture
  int _vSyncApplied = -1;     // the vSyncCount last handed to SDL
  int _neverSleepApplied = -1;
};

}  // namespace engine
