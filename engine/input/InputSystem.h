// The World's input, sampled once at the start of every frame from a pluggable source: the
// primary pointer (pressed / released this frame, held, screen position) and keys. While the window
// is in the background (focus lost, minimised or hidden) it holds the game clock paused, as a
// phone's engine stops a game that goes to the background, and tells the pause listeners.
#pragma once

#include <memory>

#include "engine/core/World.h"
#include "engine/input/InputSource.h"
#include "engine/input/ScriptedInput.h"
#include "engine/util/Hold.h"

namespace engine {

// Press and release are both seen even when they fall in one frame.
//   auto& input = InputSystem::Of(world());
//   if (input.GetMouseButtonDown(0)) Begin(Camera::main()->ScreenToWorldPoint(input.mousePosition()));
class InputSystem : public WorldSystem {
 public:
  explicit InputSystem(World& world);
  static InputSystem& Of(World& world) { return world.System<InputSystem>(); }

  // The default source is an empty script: nothing is ever pressed.
  void SetSource(std::unique_ptr<InputSource> source);
  InputSource& source() const { return *_source; }
  // The scripted source, installed first when another kind is in use.
  ScriptedInput& Scripted();

  // Button 0 is the primary pointer; other buttons are never down.
  bool GetMouseButtonDown(int button) const { return button == 0 && _pressed; }
  bool GetMouseButtonUp(int button) const { return button == 0 && _released; }
  bool GetMouseButton(int button) const { return button == 0 && _frame.pointerHeld; }
  Vec2 mousePosition() const { return _frame.pointerPosition; }  // screen pixels, origin bottom left
  // This frame's wheel or trackpad scroll, in notches (InputFrame::scrollDelta); zero in most frames.
  Vec2 mouseScrollDelta() const { return _frame.scrollDelta; }

  // No key is down, pressed or released for the game in a frame in which a capture (below) is held.
  bool GetKeyDown(Key key) const { return !KeysTaken() && Bit(_frame.keysPressed, key); }
  bool GetKeyUp(Key key) const { return !KeysTaken() && Bit(_frame.keysReleased, key); }
  bool GetKey(Key key) const { return !KeysTaken() && Bit(_frame.keysHeld, key); }

  // A modal overlay (a full-screen ad) takes the keys: while the capture is held they reach its
  // holder alone, through GetKeyDown(key, capture), and the newest capture gets them. A frame's
  // keys stay taken to its end: the back key that closes an ad does not reach the game as well.
  Hold CaptureKeys(std::string holder) {
    _keysTakenThisFrame = true;
    return _keyCaptures.Take(std::move(holder));
  }
  bool GetKeyDown(Key key, const Hold& capture) const {
    return _keyCaptures.IsNewest(capture) && Bit(_frame.keysPressed, key);
  }

  // The window has lost focus, is minimised or hidden (as of this frame's sample).
  bool inBackground() const { return _frame.inBackground; }

  // The source reported a quit this frame (also passed on to Application::Quit).
  bool quitRequested() const { return _frame.quit; }

  void SampleInput() override;

 private:
  bool KeysTaken() const { return _keysTakenThisFrame || _keyCaptures.any(); }
  static bool Bit(const std::bitset<kKeyCount>& bits, Key key) {
    size_t i = static_cast<size_t>(key);
    return i < kKeyCount && bits[i];
  }

  World& _world;
  std::unique_ptr<InputSource> _source;
  InputFrame _frame;
  bool _pressed = false, _released = false;
  HoldSet _keyCaptures;
  bool _keysTakenThisFrame = false;  // a capture was held at some moment of this frame
  Hold _backgroundPause;             // on the World's clock while in the background
};

}  // namespace engine
