#include "src/JourneyInput.h"

#include <SDL2/SDL.h>

#include <stdexcept>

#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WindowBackend.h"

namespace lasso {
namespace {

class Scripted : public JourneyInput {
 public:
  explicit Scripted(engine::World& world) : _input(engine::InputSystem::Of(world).Scripted()) {}
  void Feed(const FrameInput& f) override {
    _input.Push({f.held, f.screen, f.wheel});
    if (f.key != engine::Key::None) _input.HoldKeys({f.key}, 1);
  }
  void Focus(bool focused) override { _input.SetInBackground(!focused); }

 private:
  engine::ScriptedInput& _input;
};

SDL_Keycode ToSdl(engine::Key key) {
  using engine::Key;
  if (key >= Key::A && key <= Key::Z) return SDLK_a + (static_cast<int>(key) - static_cast<int>(Key::A));
  if (key >= Key::Alpha0 && key <= Key::Alpha9)
    return SDLK_0 + (static_cast<int>(key) - static_cast<int>(Key::Alpha0));
  switch (key) {
    case Key::Escape: return SDLK_ESCAPE;
    case Key::Space: return SDLK_SPACE;
    case Key::Return: return SDLK_RETURN;
    case Key::Backspace: return SDLK_BACKSPACE;
    case Key::Tab: return SDLK_TAB;
    case Key::LeftArrow: return SDLK_LEFT;
    case Key::RightArrow: return SDLK_RIGHT;
    case Key::UpArrow: return SDLK_UP;
    case Key::DownArrow: return SDLK_DOWN;
    default: return SDLK_UNKNOWN;
  }
}

// Posts what a mouse, keyboard and window manager would send: motion when the pointer moves, a
// button event when it goes down or up, a wheel event when the wheel turns, a key down now and its
// key up before the next frame, the window's focus events.
class Window : public JourneyInput {
 public:
  explicit Window(engine::World& world) : _render(engine::RenderSystem::Of(world)) {
    auto* backend = dynamic_cast<engine::WindowBackend*>(&_render.backend());
    if (!backend) throw std::runtime_error("the journey has no window to send input to");
    _window = backend->window();
  }

  void Feed(const FrameInput& f) override {
    if (_keyDown != SDLK_UNKNOWN) PostKey(SDL_KEYUP, _keyDown);
    _keyDown = SDLK_UNKNOWN;
    auto [x, y] = WindowPoint(f.screen);
    if (!_started || x != _x || y != _y) {
      SDL_Event e{};
      e.type = SDL_MOUSEMOTION;
      e.motion.windowID = SDL_GetWindowID(_window);
      e.motion.x = x, e.motion.y = y;
      e.motion.state = _held ? SDL_BUTTON_LMASK : 0;
      SDL_PushEvent(&e);
    }
    if (!_started || f.held != _held) {
      if (f.held || _started) {
        SDL_Event e{};
        e.type = f.held ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(_window);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = f.held ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x, e.button.y = y;
        SDL_PushEvent(&e);
      }
    }
    _started = true;
    _held = f.held, _x = x, _y = y;
    if (f.wheel.x != 0 || f.wheel.y != 0) PostWheel(f.wheel, x, y);
    if (f.key != engine::Key::None) {
      _keyDown = ToSdl(f.key);
      PostKey(SDL_KEYDOWN, _keyDown);
    }
  }

  // What the window manager sends when the player switches to another window and back.
  void Focus(bool focused) override {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(_window);
    e.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
  }

 private:
  // Screen pixels (bottom-up) → window points (top-down), as the input source maps them back.
  std::pair<int, int> WindowPoint(engine::Vec2 screen) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    engine::Vec2 size = _render.screenSize();
    float sx = size.x > 0 ? ww / size.x : 1, sy = size.y > 0 ? wh / size.y : 1;
    return {static_cast<int>(screen.x * sx + 0.5f), static_cast<int>((size.y - screen.y) * sy + 0.5f)};
  }

  // As a wheel sends whole notches and a trackpad fractions of one (with the whole part rounded
  // towards zero, as SDL counts them).
  void PostWheel(engine::Vec2 notches, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SDL_GetWindowID(_window);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.x = static_cast<Sint32>(notches.x), e.wheel.y = static_cast<Sint32>(notches.y);
#if SDL_VERSION_ATLEAST(2, 0, 18)
    e.wheel.preciseX = notches.x, e.wheel.preciseY = notches.y;
#endif
#if SDL_VERSION_ATLEAST(2, 26, 0)
    e.wheel.mouseX = x, e.wheel.mouseY = y;
#else
    (void)x, (void)y;
#endif
    SDL_PushEvent(&e);
  }

  void PostKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(_window);
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
  }

  engine::RenderSystem& _render;
  SDL_Window* _window = nullptr;
  bool _started = false, _held = false;
  int _x = 0, _y = 0;
  SDL_Keycode _keyDown = SDLK_UNKNOWN;
};

}  // namespace

std::unique_ptr<JourneyInput> ScriptedJourneyInput(engine::World& world) { return std::make_unique<Scripted>(world); }

std::unique_ptr<JourneyInput> WindowJourneyInput(engine::World& world) { return std::make_unique<Window>(world); }

}  // namespace lasso
