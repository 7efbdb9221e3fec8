// Where a frame's input comes from: SDL events on a device, or a script in tests, bots and
// simulated attempts.
#pragma once

#include <bitset>

#include "engine/core/Vec2.h"
#include "engine/input/Key.h"

namespace engine {

// A source reports the state at the end of the frame and, where it can see them, the transitions
// during it, so a press and release inside one frame still count as both.
struct InputFrame {
  bool pointerHeld = false;  // the primary pointer (left mouse button or first finger) is down
  Vec2 pointerPosition;      // screen pixels, origin at the bottom left
  int pointerPresses = 0;    // up → down transitions seen during the frame
  int pointerReleases = 0;   // down → up transitions seen during the frame
  // The mouse wheel or a trackpad's scroll during the frame, summed, in wheel notches (a trackpad's
  // fractions of one): y > 0 asks to see what lies above (towards a list's top), x > 0 what lies to
  // the right. As the system delivers it, so a "natural scrolling" setting keeps its feel.
  Vec2 scrollDelta;
  std::bitset<kKeyCount> keysHeld;
  std::bitset<kKeyCount> keysPressed;   // went down during the frame
  std::bitset<kKeyCount> keysReleased;  // went up during the frame
  bool quit = false;                    // the window was closed or the platform asked to quit
  bool lowMemory = false;               // the platform warned that memory runs low
  bool inBackground = false;            // the window has lost focus or is minimised (end state)
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // `frame` arrives holding the previous frame's end state with no transitions; the source brings
  // it up to date. `screenSize` (pixels) maps normalised touch positions.
  virtual void Poll(InputFrame& frame, Vec2 screenSize) = 0;
};

}  // namespace engine
