// SDL events to the primary pointer and keys: mouse, first finger, the wheel, key codes, window
// close, and whether the window is in the background (focus lost, minimised or hidden).
#include "platform/SdlInputSource.h"

#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Window coordinates (top-down, in window points) → screen pixels with the origin at the bottom.
Vec2 FromWindow(int x, int y, Uint32 windowId, Vec2 screen) {
  // The scales stay 1 when the window id finds no window or its size is zero, which also keeps the
  // divisions below from dividing by zero; y is flipped all the same.
  float sx = 1, sy = 1;
  if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww > 0 && wh > 0) {
      sx = screen.x / static_cast<float>(ww);
      sy = screen.y / static_cast<float>(wh);
    }
  }
  // With a 540x960 window on a screen of 1080x1920 pixels both scales are 2, so the point (10,
  // 100) becomes (20, 1920 - 200) = (20, 1720).
  return {static_cast<float>(x) * sx, screen.y - static_cast<float>(y) * sy};
}

// SDL gives touches as 0 to 1 from the top left, so no window size is needed: ny 0.25 on a screen
// 1920 high lands at 0.75 * 1920 = 1440 from the bottom.
Vec2 FromTouch(float nx, float ny, Vec2 screen) { return {nx * screen.x, (1 - ny) * screen.y}; }

// Notches of a wheel, or the fractions of one a trackpad's smooth scroll sends many of.
Vec2 WheelOf(const SDL_MouseWheelEvent& w) {
#if SDL_VERSION_ATLEAST(2, 0, 18)
  return {w.preciseX, w.preciseY};
#else
  return {static_cast<float>(w.x), static_cast<float>(w.y)};
#endif
}

}  // namespace

// SDL counts subsystem starts, so the quit in the destructor gives back just this one. If this
// throws, the destructor does not run.
SdlInputSource::SdlInputSource() {
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("cannot read input events: ") + SDL_GetError());
}

SdlInputSource::~SdlInputSource() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

// Events add to what the frame already holds; its counters and key bits are not cleared here.
// keysHeld has to carry over between calls, because Handle finds key presses and releases by
// comparing with it.
void SdlInputSource::Poll(InputFrame& frame, Vec2 screenSize) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e, frame, screenSize);
}

void SdlInputSource::ReleaseAll(InputFrame& frame) {
  // Focus went elsewhere: buttons let go there never reach us, so nothing may stay held.
  if (held()) ++frame.pointerReleases;
  _mouseDown = false;
  _finger.reset();
  frame.pointerHeld = false;
  // Must run before the reset, which would leave nothing to copy; the |= keeps releases already
  // noted in this frame.
  frame.keysReleased |= frame.keysHeld;
  frame.keysHeld.reset();
}

void SdlInputSource::Handle(const SDL_Event& e, InputFrame& frame, Vec2 screen) {
  // Mouse and finger act as one pointer, so presses and releases come from comparing held() before
  // and after the event. A mouse button pressed while a finger is down changes neither count.
  const bool before = held();
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: frame.quit = true; break;
    case SDL_APP_LOWMEMORY: frame.lowMemory = true; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) frame.quit = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
          e.window.event == SDL_WINDOWEVENT_SHOWN)
        frame.inBackground = false;
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
        frame.inBackground = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        frame.inBackground = true;
        ReleaseAll(frame);
        // ReleaseAll has already counted the release; going on to the comparison at the end would
        // count it a second time.
        return;
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || _finger) break;
      frame.pointerPosition = FromWindow(e.motion.x, e.motion.y, e.motion.windowID, screen);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      // Kept up to date even while a finger leads, so the pointer stays held if the finger lifts
      // before the button; only the position is left to the finger.
      _mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
      if (!_finger) frame.pointerPosition = FromWindow(e.button.x, e.button.y, e.button.windowID, screen);
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      frame.scrollDelta += WheelOf(e.wheel);
      break;
    case SDL_FINGERDOWN:
      // Later fingers are ignored until the first lifts, and one already down does not then take
      // over: that needs a new finger-down.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || _finger) break;
      _finger = e.tfinger.fingerId;
      _touch = e.tfinger.touchId;
      frame.pointerPosition = FromTouch(e.tfinger.x, e.tfinger.y, screen);
      break;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      // A finger dropped by ReleaseAll fails this test as well, so lifting it later neither moves
      // the pointer nor counts another release.
      if (!_finger || e.tfinger.fingerId != *_finger || e.tfinger.touchId != _touch) break;
      frame.pointerPosition = FromTouch(e.tfinger.x, e.tfinger.y, screen);
      if (e.type == SDL_FINGERUP) _finger.reset();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      Key k = KeyFromSdl(e.key.keysym.sym);
      if (k == Key::None) break;
      size_t i = static_cast<size_t>(k);
      bool down = e.type == SDL_KEYDOWN;
      if (down && !frame.keysHeld[i]) frame.keysPressed[i] = true;
      // A key-up that arrives after ReleaseAll finds the key no longer held and reports no second
      // release.
      if (!down && frame.keysHeld[i]) frame.keysReleased[i] = true;
      frame.keysHeld[i] = down;
      break;
    }
    default: break;
  }
  const bool after = held();
  if (!before && after) ++frame.pointerPresses;
  if (before && !after) ++frame.pointerReleases;
  frame.pointerHeld = after;
}

Key SdlInputSource::KeyFromSdl(SDL_Keycode key) {
  // Relies on Key keeping its letters in a row from A, as SDL's key codes do: SDLK_c is 2 past
  // SDLK_a and gives Key::A + 2. The digits below work the same way from Alpha0.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (key - SDLK_0));
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return Key::Control;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return Key::Minus;
    case SDLK_EQUALS:
    case SDLK_PLUS:
    case SDLK_KP_PLUS: return Key::Equals;
    default: return Key::None;
  }
}

}  // namespace engine
