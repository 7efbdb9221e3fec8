// Input from SDL events: the left mouse button and the first finger on a touch screen both drive
// the primary pointer; the wheel and a trackpad's scroll add to the frame's scroll; keys come from
// key events; closing the window reports a quit.
#pragma once

#include <SDL2/SDL.h>

#include <optional>

#include "engine/input/InputSource.h"

namespace engine {

// Touch positions come normalised from SDL and are scaled to the screen here. Mouse events that
// SDL synthesises from touches (and touches synthesised from the mouse) are ignored, so nothing
// counts twice.
class SdlInputSource : public InputSource {
 public:
  SdlInputSource();  // starts SDL's event subsystem; throws std::runtime_error if it cannot
  ~SdlInputSource() override;
  SdlInputSource(const SdlInputSource&) = delete;
  SdlInputSource& operator=(const SdlInputSource&) = delete;

  // Drains SDL's event queue into `frame`.
  void Poll(InputFrame& frame, Vec2 screenSize) override;
  // One event (Poll calls this for each); public so that a program with its own event loop can feed it.
  void Handle(const SDL_Event& event, InputFrame& frame, Vec2 screenSize);

  static Key KeyFromSdl(SDL_Keycode key);  // Key::None for keys the game does not read

 private:
  bool held() const { return _mouseDown || _finger.has_value(); }
  void ReleaseAll(InputFrame& frame);

  bool _mouseDown = false;
  std::optional<SDL_FingerID> _finger;  // the finger that is the primary pointer
  SDL_TouchID _touch = 0;
};

}  // namespace engine
