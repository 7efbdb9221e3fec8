// Input played from a script, one entry per frame: for tests, bots and simulated attempts. The
// pointer and the keys each have their own queue; when a queue runs out the pointer stays as its
// last sample left it and no key is held.
#pragma once

#include <bitset>
#include <deque>
#include <initializer_list>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

class Camera;

struct PointerSample {
  bool held = false;
  Vec2 position;  // screen pixels, origin at the bottom left
  Vec2 scroll{};  // the wheel turned in this frame, notches (InputFrame::scrollDelta)
};

class ScriptedInput : public InputSource {
 public:
  void Push(PointerSample sample);
  // Down at `screen` for `frames` frames.
  void Hold(Vec2 screen, int frames = 1);
  // Up for `frames` frames where the pointer last was.
  void Release(int frames = 1);
  // Down for one frame, up the next.
  void Tap(Vec2 screen);
  // One frame of the pointer resting up at `screen` while the wheel turns by `notches`.
  void Wheel(Vec2 screen, Vec2 notches);
  // One held frame per point, then the finger lifts at the last point.
  void StrokeScreen(const std::vector<Vec2>& screenPoints);
  // The same for points in world units, mapped through `camera` on its World's current screen.
  void StrokeWorld(const Camera& camera, const std::vector<Vec2>& worldPoints);

  // `keys` held together for `frames` frames (then none held, unless more is queued).
  void HoldKeys(std::initializer_list<Key> keys, int frames = 1);
  // Held for one frame and released in the next: GetKeyDown, then GetKeyUp.
  void PressKey(Key key);

  // The window loses focus (true) or gets it back (false) from the next frame on, until set again.
  void SetInBackground(bool inBackground) { _inBackground = inBackground; }

  void Clear();
  size_t pendingPointerFrames() const { return _pointer.size(); }
  size_t pendingKeyFrames() const { return _keys.size(); }

  void Poll(InputFrame& frame, Vec2 screenSize) override;

 private:
  std::deque<PointerSample> _pointer;
  std::deque<std::bitset<kKeyCount>> _keys;
  Vec2 _tail;  // the position of the last sample queued (or played)
  bool _inBackground = false;
};

}  // namespace engine
