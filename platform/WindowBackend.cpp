// Opening the window and its renderer, refusing SDL's invisible drivers unless asked for.
#include "platform/WindowBackend.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/time/RunStats.h"

namespace engine {

namespace {

// The software renderer draws into the window's surface. Unless told, SDL on Linux first makes a
// hidden OpenGL window and context to see whether the GL is NVIDIA's or AMD's, to back that
// surface with a GL texture; elsewhere (Mesa, Xvfb) it takes the X server's shared-memory image
// anyway. Asking for that image at once spares the probe: 100 ms and the 27 MiB the software GL
// rasteriser keeps after it.
void NativeFramebuffer() { SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT); }

// True where OpenGL can only be a software rasteriser (Mesa's llvmpipe): a Linux desktop with no
// GPU device node, or software GL asked for. SDL's software renderer draws faster there, and into
// the window's own picture, of which only what changed is sent to the screen.
bool OnlySoftwareGl() {
#if defined(__linux__) && !defined(__ANDROID__)
  if (const char* s = std::getenv("LIBGL_ALWAYS_SOFTWARE"); s && *s && std::strcmp(s, "0") != 0) return true;
  std::error_code ec;
  if (std::filesystem::exists("/dev/nvidia0", ec)) return false;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().starts_with("renderD")) return false;
  return true;
#else
  return false;
#endif
}

int SoftwareDriverIndex() {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0) return i;
  }
  return -1;
}

}  // namespace

WindowBackend::WindowBackend(const std::string& title, int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("no display: ") + SDL_GetError());
  RunStats::Mark("video");
  // With no display SDL quietly falls back to drivers that show nothing; a window there would wait
  // for input nobody can give. Use them only when asked for by name (SDL_VIDEODRIVER).
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (invisible && !(asked && std::strstr(asked, driver))) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("no display to open a window on");
  }
  // Made at once the way the renderer SDL picks first needs it: an OpenGL renderer on a window made
  // without the OpenGL flag destroys and re-makes the window, which costs a noticeable part of start-up.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  SDL_RendererInfo first{};
  const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);  // what SDL_CreateRenderer honours first
  if (!(wanted && *wanted) && OnlySoftwareGl()) wanted = "software";
  if (!(wanted && *wanted) && SDL_GetNumRenderDrivers() > 0 && SDL_GetRenderDriverInfo(0, &first) == 0)
    wanted = first.name;
  if (wanted && std::strncmp(wanted, "opengl", 6) == 0) flags |= SDL_WINDOW_OPENGL;
  if (wanted && std::strcmp(wanted, "software") == 0) NativeFramebuffer();
  // SDL's 2D renderers draw without a depth buffer; by default SDL asks GL for a 16-bit one, which a
  // software rasteriser keeps in memory (1 MiB at 540x960).
  if (flags & SDL_WINDOW_OPENGL) SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!_window) {
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open a window: " + why);
  }
  if (wanted && std::strcmp(wanted, "software") == 0) {
    if (int i = SoftwareDriverIndex(); i >= 0) _renderer = SDL_CreateRenderer(_window, i, 0);
  }
  if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!_renderer) {
    NativeFramebuffer();
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!_renderer) {
    std::string why = SDL_GetError();
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot draw in the window: " + why);
  }
  SDL_RendererInfo info{};
  const bool known = SDL_GetRendererInfo(_renderer, &info) == 0 && info.name;
  _inSurface = known && std::strcmp(info.name, "software") == 0;
  RunStats::Mark(std::string("window (") + (known ? info.name : "unknown renderer") + ")");  // which one was picked
}

WindowBackend::~WindowBackend() {
  SDL_DestroyRenderer(_renderer);
  SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowBackend::Present() {
  ApplyDeviceSettings();
  SDL_RenderPresent(_renderer);
}

void WindowBackend::PresentChanged(const SDL_Rect* rects, int count) {
  if (!_inSurface || count <= 0) return Present();
  ApplyDeviceSettings();
  SDL_RenderFlush(_renderer);
  SDL_UpdateWindowSurfaceRects(_window, rects, count);
}

void WindowBackend::ApplyDeviceSettings() {
  if (Application::vSyncCount != _vSyncApplied) {
    _vSyncApplied = Application::vSyncCount;
    SDL_RenderSetVSync(_renderer, _vSyncApplied > 0 ? 1 : 0);  // the software renderer may refuse: harmless
  }
  if (static_cast<int>(Application::neverSleep) != _neverSleepApplied) {
    _neverSleepApplied = Application::neverSleep;
    if (Application::neverSleep) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
  }
}

Vec2 WindowBackend::size() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace engine
