// Walking a timeline through its loops: forwards and backwards, restarting or turning round at loop
// ends, and the callbacks each move owes; the delay, rewind, complete and kill of a top-level tween.

#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/log/Log.h"

namespace engine {

// Rewind, Complete and Kill each raise the root's generation, so a walk that still holds the older
// number knows it must stop.
bool TweenWalk::Aborted() const { return root->generation != generation; }

int TweenCore::EffectiveLoops() const {
  if (loops < 0) return nested ? 1 : -1;  // a sequence must be able to reach what follows
  // A loop count of 0 plays once, like 1.
  return std::max(loops, 1);
}

double TweenCore::FullDuration() const {
  const double d = LoopDuration();
  // Tested before the loop count, so a tween with no length that loops forever has duration 0, not
  // infinity, and Complete can still finish it.
  if (d <= kTimeEpsilon) return 0;
  const int n = EffectiveLoops();
  return n < 0 ? std::numeric_limits<double>::infinity() : n * d;
}

double TweenCore::TimelineAt(int index, double local) const {
  // On a Yoyo tween with 2 s loops, 0.5 s into loop 1 shows the timeline at 1.5 s.
  return Reversed(index) ? LoopDuration() - local : local;
}

// Moves one loop at a time, setting position and u before each Seek, which may run code that jumps
// the root; hence the Aborted check after it. This timeline's own callbacks wait until the whole
// move is done.
void TweenCore::WalkTo(double to, TweenWalk& walk) {
  const double d = LoopDuration();
  const bool empty = d <= kTimeEpsilon;  // no length: it completes as soon as it is reached, once
  const int n = empty ? 1 : EffectiveLoops();
  const double full = empty ? 0 : (n < 0 ? std::numeric_limits<double>::infinity() : n * d);
  bool changed = false;
  if (!started) {
    if (to < -kTimeEpsilon) return;  // not reached yet
    started = true;
    changed = true;
    Startup();
  }
  const bool reachEnd = n >= 0 && to >= full - kTimeEpsilon;
  const double t = reachEnd ? full : std::clamp(to, 0.0, full);
  int loopsDone = 0;
  bool completedNow = false;

  if (empty) {
    // Position stays 0 here, so only `complete` tells before from after; the forward flag then
    // makes a value tween show its end or its start.
    if (reachEnd != complete) {
      const double from = u;
      u = 0;
      complete = completedNow = reachEnd;
      loopsDone = reachEnd ? 1 : 0;
      changed = true;
      Seek(from, 0, reachEnd, walk);
    }
  } else if (reachEnd ? !complete : t > position) {
    // With 1 s Restart loops, three of them, going from 0.5 to 2.25 seeks 0.5 to 1, 0 to 1, then 0
    // to 0.25, and counts two finished loops.
    for (int wraps = 0;;) {
      const double loopStart = loop * d, loopEnd = loopStart + d;
      const bool endsLoop = t >= loopEnd - kTimeEpsilon;
      const double from = u;
      position = endsLoop ? loopEnd : t;
      u = TimelineAt(loop, position - loopStart);
      changed = true;
      Seek(from, u, !Reversed(loop), walk);
      if (walk.Aborted()) return;
      if (!endsLoop) break;
      ++loopsDone;
      // The last loop's index is kept, so the end values stay shown and a later move back starts
      // inside that loop.
      if (n >= 0 && loop + 1 >= n) {
        complete = completedNow = true;
        break;
      }
      ++loop;
      const double start = TimelineAt(loop, 0);
      if (start != u) {  // Restart: the values jump back to the beginning, without callbacks
        // Shares the root and generation, so a jump made during the reset still stops the outer
        // walk.
        TweenWalk reset{walk.root, walk.generation, true};
        const double end = u;
        u = start;
        Seek(end, start, false, reset);
        if (walk.Aborted()) return;
        OnFreshStart();
      }
      if (t <= position || ++wraps >= kMaxLoopsPerMove) break;
    }
  } else if (t < position || (complete && !reachEnd)) {
    complete = false;
    // The mirror of the forward walk: from 2.25 to 0.5 with 1 s loops it stops at 2 and at 1,
    // stepping into the earlier loop each time. Finished loops aren't counted on the way back.
    for (int wraps = 0; t < position;) {
      const double loopStart = loop * d;
      if (position <= loopStart + kTimeEpsilon) {  // at the start of a loop: back into the one before
        if (loop == 0) break;
        --loop;
        const double end = TimelineAt(loop, d);
        if (end != u) {
          TweenWalk reset{walk.root, walk.generation, true};
          const double start = u;
          u = end;
          Seek(start, end, true, reset);
          if (walk.Aborted()) return;
        }
        if (++wraps >= kMaxLoopsPerMove) break;
        continue;
      }
      const double from = u;
      position = t <= loopStart + kTimeEpsilon ? loopStart : t;
      u = TimelineAt(loop, position - loopStart);
      changed = true;
      // Going back through a reversed loop runs its timeline forwards, so the flag is the opposite
      // of the one used above.
      Seek(from, u, Reversed(loop), walk);
      if (walk.Aborted()) return;
    }
  } else if (changed) {
    Seek(u, u, true, walk);  // just reached, standing at its start: show the start values
  }
  if (walk.Aborted() || walk.silent || !changed) return;

  Fire(onUpdate, "OnUpdate");
  for (int i = 0; i < loopsDone && !walk.Aborted(); ++i) Fire(onStepComplete, "OnStepComplete");
  if (completedNow && !walk.Aborted()) Fire(onComplete, "OnComplete");
}

// With a delay of 0.5 s, 0.4 s of it waited and a step of 0.25 s, the last 0.1 s of delay is used
// up and 0.15 s moves the tween.
void TweenCore::Advance(double dt) {
  if (delayElapsed < delay) {
    const double rest = delay - delayElapsed;
    if (dt < rest - kTimeEpsilon) {
      delayElapsed += dt;
      return;
    }
    dt = std::max(0.0, dt - rest);
    delayElapsed = delay;
  }
  TweenWalk walk{this, generation, false};
  WalkTo(position + dt, walk);
  // A callback that restarted the tween has changed the generation, so it isn't killed here.
  if (!walk.Aborted() && complete && autoKill) Kill();
}

void TweenCore::Rewind(bool includeDelay) {
  if (killed || nested) return;
  // Raised even if the tween hasn't started, so a walk in progress stops.
  ++generation;
  playing = false;
  if (includeDelay) delayElapsed = 0;
  if (!started) return;
  if (!TargetsAlive()) {
    Kill();
    return;
  }
  TweenWalk walk{this, generation, true};
  ResetToStart(walk);
}

void TweenCore::ResetToStart(TweenWalk& walk) {
  const double from = u;
  loop = 0;
  position = 0;
  complete = false;
  // The state is reset before Seek, which then writes the start values; `started` stays true, so
  // they aren't read anew.
  u = TimelineAt(0, 0);
  Seek(from, u, false, walk);
  OnFreshStart();
}

void TweenCore::Complete(bool withCallbacks) {
  if (killed || nested || complete) return;
  if (!TargetsAlive()) {
    Kill();
    return;
  }
  if (FullDuration() == std::numeric_limits<double>::infinity()) return;  // there is no end
  // Remembered so that the check after OnComplete can tell this jump from one the callback made.
  const uint64_t jump = ++generation;
  delayElapsed = delay;
  TweenWalk walk{this, jump, !withCallbacks};
  WalkTo(FullDuration(), walk);
  if (walk.Aborted()) return;
  // The silent walk fired nothing, so OnComplete is still owed.
  if (!withCallbacks) Fire(onComplete, "OnComplete");
  if (generation == jump && complete && autoKill) Kill();
}

void TweenCore::Kill() {
  if (killed) return;
  // Set before OnKill runs, so a Kill from inside that callback returns at once.
  killed = true;
  playing = false;
  ++generation;
  Fire(onKill, "OnKill");
}

bool TweenCore::TargetsAlive() const { return (!hasTarget || target.alive()) && (!hasLink || link.alive()); }

void TweenCore::Release() { onUpdate = onStepComplete = onComplete = onKill = nullptr; }

void TweenCore::Fire(std::function<void()>& callback, const char* what) {
  if (!callback) return;
  // Run from a local, so replacing the callback meanwhile doesn't destroy the function being
  // executed.
  std::function<void()> running = std::move(callback);
  callback = nullptr;  // while it runs: a callback that moves its own tween again is not re-entered
  try {
    running();
  } catch (const std::exception& e) {
    Log::Error(std::string("a tween's ") + what + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string("a tween's ") + what + " failed");
  }
  if (!callback) callback = std::move(running);
}

}  // namespace engine
