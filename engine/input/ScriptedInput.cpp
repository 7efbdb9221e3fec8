// Queues of scripted pointer samples and held keys, played one entry per frame.
#include "engine/input/ScriptedInput.h"

#include "engine/render/Camera.h"

namespace engine {

// Remembers where the queue ends, not where playback has got to, so a Release queued behind a Hold
// at (10, 20) lifts there even though no frame has been played yet.
void ScriptedInput::Push(PointerSample sample) {
  _pointer.push_back(sample);
  _tail = sample.position;
}

void ScriptedInput::Hold(Vec2 screen, int frames) {
  for (int i = 0; i < frames; ++i) Push({true, screen});
}

void ScriptedInput::Release(int frames) {
  for (int i = 0; i < frames; ++i) Push({false, _tail});
}

void ScriptedInput::Tap(Vec2 screen) {
  Push({true, screen});
  Push({false, screen});
}

void ScriptedInput::Wheel(Vec2 screen, Vec2 notches) { Push({false, screen, notches}); }

void ScriptedInput::StrokeScreen(const std::vector<Vec2>& points) {
  if (points.empty()) return;
  for (Vec2 p : points) Push({true, p});
  Release();
}

void ScriptedInput::StrokeWorld(const Camera& camera, const std::vector<Vec2>& worldPoints) {
  std::vector<Vec2> screen;
  screen.reserve(worldPoints.size());
  for (Vec2 w : worldPoints) screen.push_back(camera.WorldToScreenPoint(w));
  StrokeScreen(screen);
}

void ScriptedInput::HoldKeys(std::initializer_list<Key> keys, int frames) {
  std::bitset<kKeyCount> held;
  // Count is skipped because its index is one past the last bit of the set.
  for (Key k : keys)
    if (k != Key::None && k != Key::Count) held[static_cast<size_t>(k)] = true;
  for (int i = 0; i < frames; ++i) _keys.push_back(held);
}

void ScriptedInput::PressKey(Key key) {
  HoldKeys({key});
  // The empty entry separates presses: without it, two PressKey calls in a row for the same key
  // would play as one long hold.
  _keys.push_back({});
}

// Empties the queues only. _tail and the background flag stay, so a later Release still uses the
// last queued position.
void ScriptedInput::Clear() {
  _pointer.clear();
  _keys.clear();
}

void ScriptedInput::Poll(InputFrame& frame, Vec2) {
  frame.inBackground = _inBackground;
  if (!_pointer.empty()) {
    frame.pointerHeld = _pointer.front().held;
    frame.pointerPosition = _pointer.front().position;
    // Added to what the frame already holds, whereas held and position are overwritten.
    frame.scrollDelta += _pointer.front().scroll;
    _pointer.pop_front();
  }
  if (!_keys.empty()) {
    frame.keysHeld = _keys.front();
    _keys.pop_front();
  } else {
    // Without this reset the last entry's keys would stay down; the pointer has no such branch
    // because it is meant to rest.
    frame.keysHeld.reset();
  }
}

}  // namespace engine
