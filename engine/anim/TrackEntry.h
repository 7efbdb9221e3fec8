// One animation playing on a track of an AnimationState: its loop flag, own time scale, play time
// and the notices it gives (completion, named user events, leaving the track).
#pragma once

#include <functional>

#include "engine/anim/Animation.h"

namespace engine {

class TrackEntry {
 public:
  TrackEntry(const Animation& animation, int trackIndex, bool loop)
      : loop(loop), _animation(&animation), _trackIndex(trackIndex) {}

  const Animation& animation() const { return *_animation; }
  int trackIndex() const { return _trackIndex; }

  bool loop;
  float timeScale = 1;  // multiplies the state's time scale for this entry alone; 0 freezes it
  double trackTime = 0;  // seconds played (scaled), counting every loop; grows past the end

  // Where in the animation the pose is taken from: wraps when looping, holds the end otherwise.
  float AnimationTime() const;
  // Loops completed so far (at most 1 for an entry that does not loop).
  int completedLoops() const { return _completedLoops; }
  bool IsComplete() const { return _completedLoops > 0; }

  // Each time the end of the animation is reached: once for an entry that does not loop, once per
  // loop otherwise. Callbacks may set another animation on the track.
  std::function<void(TrackEntry&)> onComplete;
  // A keyed user event was passed (once per crossing, each loop again).
  std::function<void(TrackEntry&, const AnimationEvent&)> onEvent;
  // The entry leaves its track (replaced or cleared); the entry is freed soon after it returns,
  // so whoever waits on it stops here. Not called when the whole state is destroyed.
  std::function<void(TrackEntry&)> onEnd;

 private:
  friend class AnimationState;
  const Animation* _animation;
  int _trackIndex;
  int _completedLoops = 0;
  bool _updated = false;  // the first update also takes the events keyed at time 0
};

}  // namespace engine
