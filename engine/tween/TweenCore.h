// The timeline behind a tween or sequence, shared by every handle to it: its settings, callbacks and
// where it stands within its delay and loops. Tweens (one per World) advances the top-level ones once
// a frame; a sequence moves the ones nested in it. Game code uses the Tween and Sequence handles.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

class TweenCore;

// One move of a timeline. A callback may rewind, complete or kill the top-level tween it belongs to;
// the move then stops where it stands, since the timeline has been put somewhere else.
struct TweenWalk {
  TweenCore* root;
  uint64_t generation;  // the root's generation when the move began
  bool silent;          // values only: no callbacks of any kind
  bool Aborted() const;
};

class TweenCore {
 public:
  // Seconds: a clock this close to a point of a timeline has reached it (frame times add up with
  // rounding; the frame on which 60 steps of 1/60 s make 1 s must count as 1 s).
  static constexpr double kTimeEpsilon = 1e-6;
  // A timeline with very short loops does at most this many loops per move; the rest of the time is
  // dropped rather than stalling the frame.
  static constexpr int kMaxLoopsPerMove = 1000;

  virtual ~TweenCore() = default;

  // Settings.
  float delay = 0;  // seconds before a top-level tween starts; in a sequence, an offset of its place
  Ease ease = kDefaultEase;
  int loops = 1;  // below 0: forever (inside a sequence: once)
  LoopType loopType = LoopType::Restart;
  bool realTime = false;  // paced by real time instead of the game clock
  bool autoKill = true;   // killed as soon as it completes
  bool relative = false;  // the end value is an offset from the start value
  Ref<Object> target;     // Tweens::Kill(target) finds it; killed when it is destroyed
  Ref<Object> link;       // what the tween writes to: killed when it is destroyed
  bool hasTarget = false, hasLink = false;
  std::function<void()> onUpdate, onStepComplete, onComplete, onKill;

  // State.
  bool killed = false;
  bool playing = true;
  bool started = false;  // start values taken; a sequence is closed for additions
  bool complete = false;
  bool nested = false;      // moved by its sequence, not controlled on its own
  int64_t bornFrame = 0;    // frame count when created: a tween gets no time from that frame
  double delayElapsed = 0;  // seconds
  double position = 0;      // seconds into the loops, 0 .. loops × LoopDuration()
  int loop = 0;             // the loop whose timeline the values show
  double u = 0;             // seconds into that loop's timeline (counting down on Yoyo's odd loops)
  uint64_t generation = 0;  // changes on every jump from outside (rewind, complete, kill)

  virtual double LoopDuration() const = 0;
  int EffectiveLoops() const;   // -1: forever
  double FullDuration() const;  // infinity when it loops forever

  // Moves to `to` seconds into the loops. At or beyond the end it completes; below 0 it shows its
  // start (a part of a sequence not reached yet is left untouched). Fires OnUpdate when something
  // changed, then OnStepComplete for each loop finished, then OnComplete, unless the walk is silent.
  void WalkTo(double to, TweenWalk& walk);
  // The frame loop's step of a top-level tween: `dt` seconds, first spent on the delay.
  void Advance(double dt);

  void Rewind(bool includeDelay);     // silently back to the start values, paused
  void Complete(bool withCallbacks);  // straight to the end; ignored when it loops forever
  void Kill();                        // fires OnKill; the Tweens sweep lets go of its callbacks later

  // Its target and link (and those of everything nested in it) still live and not being destroyed.
  virtual bool TargetsAlive() const;
  // Drops the callbacks and what they hold, so that handles captured in them can't keep it alive.
  virtual void Release();

  // Runs a callback, reporting its failure in the log (the tween goes on). A callback that replaces
  // itself while it runs keeps the replacement.
  static void Fire(std::function<void()>& callback, const char* what);

 protected:
  virtual void Startup() {}
  // Shows the timeline moving from uFrom to uTo seconds within one loop; `forward` tells the direction
  // when the two are equal.
  virtual void Seek(double uFrom, double uTo, bool forward, TweenWalk& walk) = 0;
  // A new loop starts over from the beginning (Restart), or the tween was rewound.
  virtual void OnFreshStart() {}
  // Seconds into the loop's timeline for `local` seconds into loop `index`.
  virtual double TimelineAt(int index, double local) const;
  bool Reversed(int index) const { return loopType == LoopType::Yoyo && index % 2 == 1; }

 private:
  void ResetToStart(TweenWalk& walk);
};

}  // namespace engine
