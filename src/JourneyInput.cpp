#include "src/JourneyInput.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "engine/input/InputSystem.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "platform/WindowBackend.h"

namespace lasso {
namespace {

class Scripted : public JourneyInput {
 public:
  explicit Scripted(engine::World& world)
      : _input(engine::InputSystem::Of(world).Scripted()), _render(engine::RenderSystem::Of(world)) {}
  void Feed(const FrameInput& f) override {
    _input.Push({f.held, f.screen, f.wheel});
    if (f.key != engine::Key::None) _input.HoldKeys({f.key}, 1);
  }
  void Focus(bool focused) override { _input.SetInBackground(!focused); }
  void Resize(int width, int height) override {
    auto* screen = dynamic_cast<engine::NullBackend*>(&_render.backend());
    if (!screen) throw std::runtime_error("this run's screen cannot change size");
    screen->SetSize({static_cast<float>(width), static_cast<float>(height)});
  }

 private:
  engine::ScriptedInput& _input;
  engine::RenderSystem& _render;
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
    case Key::Control: return SDLK_LCTRL;
    case Key::Delete: return SDLK_DELETE;
    case Key::Minus: return SDLK_MINUS;
    case Key::Equals: return SDLK_EQUALS;
    default: return SDLK_UNKNOWN;
  }
}

// Posts what a mouse, keyboard and window manager would send: motion when the pointer moves, a
// button event when it goes down or up, a wheel event when the wheel turns, a key down now and its
// key up before the next frame, the window's focus events; and resizes the window itself, as its
// player would.
class Window : public JourneyInput {
 public:
  explicit Window(engine::World& world) : _render(engine::RenderSystem::Of(world)) {
    auto* backend = dynamic_cast<engine::WindowBackend*>(&_render.backend());
    if (!backend) throw std::runtime_error("the journey has no window to send input to");
    _window = backend->window();
    SDL_AddEventWatch(&Window::Watch, this);
  }
  ~Window() override { SDL_DelEventWatch(&Window::Watch, this); }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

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

  // As the player drags the window's edge: SDL asks the window system for the size, which answers
  // with the window's new size; SDL then says so with SDL_WINDOWEVENT_SIZE_CHANGED (at once, or as
  // the events are pumped), and the game's next frame sees it.
  void Resize(int width, int height) override {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    if (ww == width && wh == height) return;  // nothing changes, so no event comes
    _sized = {0, 0};
    SDL_SetWindowSize(_window, width, height);
    // A generous bound for a window system that never answers; the wait ends on the event.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(_sized.first == width && _sized.second == height)) {
      if (std::chrono::steady_clock::now() > giveUp) {
        SDL_GetWindowSize(_window, &ww, &wh);
        throw std::runtime_error("the window did not become " + std::to_string(width) + "x" + std::to_string(height) +
                                 " (it is " + std::to_string(ww) + "x" + std::to_string(wh) + ")");
      }
      SDL_PumpEvents();  // the event arrives through the watch; the queue is left to the game
      if (!(_sized.first == width && _sized.second == height)) SDL_WaitEventTimeout(nullptr, 10);
    }
  }

 private:
  // Screen pixels (bottom-up) → window points (top-down), as the input source maps them back.
  std::pair<int, int> WindowPoint(engine::Vec2 screen) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    engine::Vec2 size = _render.screenSize();
    // A 1080x1920 screen in a 540x960 window scales by 0.5, so pixel (100, 1900) becomes point
    // (50, 10). An empty screen size falls back to 1 to avoid dividing by zero.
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

  static int SDLCALL Watch(void* self, SDL_Event* e) {
    auto* me = static_cast<Window*>(self);
    if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
        e->window.windowID == SDL_GetWindowID(me->_window))
      me->_sized = {e->window.data1, e->window.data2};
    return 1;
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
  std::pair<int, int> _sized{0, 0};  // the size the last SDL_WINDOWEVENT_SIZE_CHANGED gave
};

}  // namespace

std::unique_ptr<JourneyInput> ScriptedJourneyInput(engine::World& world) { return std::make_unique<Scripted>(world); }

std::unique_ptr<JourneyInput> WindowJourneyInput(engine::World& world) { return std::make_unique<Window>(world); }

}  // namespace lasso
