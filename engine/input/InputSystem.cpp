// Sampling the source each frame and deriving presses and releases from its transitions and states.
#include "engine/input/InputSystem.h"

#include "engine/core/Application.h"
#include "engine/render/RenderSystem.h"

namespace engine {

InputSystem::InputSystem(World& world) : _world(world), _source(std::make_unique<ScriptedInput>()) {}

void InputSystem::SetSource(std::unique_ptr<InputSource> source) {
  _source = source ? std::move(source) : std::make_unique<ScriptedInput>();
}

ScriptedInput& InputSystem::Scripted() {
  if (auto* s = dynamic_cast<ScriptedInput*>(_source.get())) return *s;
  auto scripted = std::make_unique<ScriptedInput>();
  ScriptedInput& ref = *scripted;
  _source = std::move(scripted);
  return ref;
}

void InputSystem::SampleInput() {
  const InputFrame previous = _frame;
  InputFrame next;
  next.pointerHeld = previous.pointerHeld;
  next.pointerPosition = previous.pointerPosition;
  next.keysHeld = previous.keysHeld;
  next.inBackground = previous.inBackground;
  _source->Poll(next, RenderSystem::Of(_world).screenSize());
  // Transitions the source saw, plus those that only show as a changed state (scripted input).
  _pressed = next.pointerPresses > 0 || (!previous.pointerHeld && next.pointerHeld);
  _released = next.pointerReleases > 0 || (previous.pointerHeld && !next.pointerHeld);
  next.keysPressed |= ~previous.keysHeld & next.keysHeld;
  next.keysReleased |= previous.keysHeld & ~next.keysHeld;
  _frame = next;
  _keysTakenThisFrame = _keyCaptures.any();
  if (_frame.quit) Application::Quit();
  if (_frame.lowMemory) Application::RaiseLowMemory();
  if (next.inBackground != previous.inBackground) {
    // Game time stops from the next frame on; this one's has already been counted.
    _backgroundPause = next.inBackground ? _world.clock().Pause("in background") : Hold{};
    Application::NotifyPause(next.inBackground);
  }
}

}  // namespace engine
