// How a journey's fingers, the wheel, keys, the window's focus and its size reach the game: queued on
// the scripted input source in a headless run, or posted as SDL mouse, wheel, key and window events so
// the window's own input path reads them (a resize is a real one of the window).
#pragma once

#include <memory>

#include "engine/core/Vec2.h"
#include "engine/core/World.h"
#include "engine/input/Key.h"

namespace lasso {

// What the player does in the coming frame.
struct FrameInput {
  bool held = false;   // the primary pointer is down
  engine::Vec2 screen;  // pixels, origin at the bottom left
  engine::Key key = engine::Key::None;  // goes down in this frame and up in the next
  engine::Vec2 wheel{};  // the wheel turned in this frame, notches (y > 0 away from the player)
};

class JourneyInput {
 public:
  virtual ~JourneyInput() = default;
  // Called once before every frame the journey runs.
  virtual void Feed(const FrameInput& input) = 0;
  // The window loses focus (false) or gets it back (true), as seen from the next frame on.
  virtual void Focus(bool focused) = 0;
  // The screen becomes `width` × `height` pixels before the next frame: the window resized as its
  // player would, waited on until SDL says it has its new size; headless, the screen's size set.
  // Throws std::runtime_error when it does not get that size.
  virtual void Resize(int width, int height) = 0;
};

// The World's scripted source, one sample a frame.
std::unique_ptr<JourneyInput> ScriptedJourneyInput(engine::World& world);
// SDL events for the window the World draws in; throws std::runtime_error without one.
std::unique_ptr<JourneyInput> WindowJourneyInput(engine::World& world);

}  // namespace lasso
